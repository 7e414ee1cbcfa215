/*
 * Holds the one sprite atlas shared by the program, looks up image sizes by name and checks the
 * form of names.
 */
#include "platform/ui/UISpriteAtlas.h"

namespace crashlab {

std::optional<Vector2> UIFixedSpriteAtlas::NativeSize(std::string_view name) const {
    auto it = sizes.find(name);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
}

namespace {
std::shared_ptr<const UISpriteAtlas>& Bound() {
    static std::shared_ptr<const UISpriteAtlas> atlas;
    return atlas;
}
}  // namespace

const UISpriteAtlas* UISprites::Atlas() {
    return Bound().get();
}

// Drops the previous atlas, which may destroy it, so a pointer from Atlas() must not be kept
// across this call. Passing null unbinds.
void UISprites::SetAtlas(std::shared_ptr<const UISpriteAtlas> atlas) {
    Bound() = std::move(atlas);
}

// Slashes fail, as does a leading dot: "a.b" passes, "a/b" and ".a" do not.
bool UISprites::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

}  // namespace crashlab
