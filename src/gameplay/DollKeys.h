#pragma once
// The number keys 1 to 9 choose doll 0 to 8 before the launch. A doll the player may play (free,
// or bought) is built at once; for any other key the player is told why in the selected
// language, since a key that silently does nothing reads as a broken key.
#include <optional>
#include <string>

namespace crashlab {

class GameController;

// How long a doll key's notice stays on screen, in real seconds.
inline constexpr float kDollKeyNoticeSeconds = 2.5f;

// Whether the player may pick doll `id` with its key: it is in the catalogue, and free or owned.
bool CanPickDoll(int id);

// The notice for a doll key (1 to 9) whose doll cannot be picked: "dollnotowned" with the doll's
// name for a doll the player has not bought, "nodollonkey" with the key for a key without a doll.
std::string DollKeyNotice(int key);

// Reads this frame's number keys: picks the doll of a key the player may use. Nullopt when no
// number key went down; else the notice of a key that picked nothing, or "" when a doll was
// picked (which ends an earlier notice).
std::optional<std::string> ReadDollKeys(GameController& gc);

}  // namespace crashlab
