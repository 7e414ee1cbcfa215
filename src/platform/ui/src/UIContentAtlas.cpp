/*
 * Finds UI sprites by name and remembers the outcome of each lookup. On the first request for a
 * name, Find asks the picture source shared by all atlases, then falls back to a file in the
 * content folder's ui directory. A source set later does not change names this atlas has already
 * looked up.
 */
#include "platform/ui/UIContentAtlas.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {
UIPictureSource& Source() {
    static UIPictureSource source;
    return source;
}
}  // namespace

void UIContentAtlas::SetPictureSource(UIPictureSource source) {
    Source() = std::move(source);
}

bool UIContentAtlas::HasPictureSource() {
    return static_cast<bool>(Source());
}

const Sprite* UIContentAtlas::Find(std::string_view name) const {
    auto it = loaded_.find(name);
    if (it == loaded_.end()) {
        std::optional<Sprite> sprite;
        std::optional<Sprite> made;
        if (UIPictureSource& source = Source(); source && UISprites::IsValidName(name))
            made = source(name);
        if (made) {
            sprite = std::move(made);
        } else if (!UISprites::IsValidName(name)) {
            Log::Warning("UI: '" + std::string(name) + "' is not a sprite name");
        } else {
            // Authored at the reference resolution: one picture pixel is one UI unit.
            const std::filesystem::path folder = Files::ContentFolder() / "ui";
            std::error_code ec;
            // The first match wins, so an .svg hides a .png of the same name.
            for (const char* ext : {".svg", ".png"}) {
                std::filesystem::path file = folder / (std::string(name) + ext);
                if (std::filesystem::is_regular_file(file, ec)) {
                    sprite = Sprite::Load(file, 1);
                    break;
                }
            }
            if (!sprite) Log::Warning("UI: no picture ui/" + std::string(name) + ".svg or .png");
        }
        // Failures are stored too, so a missing picture costs one search and one warning, not one
        // per call.
        it = loaded_.emplace(std::string(name), std::move(sprite)).first;
    }
    // The pointer leads into loaded_; the atlas keeps ownership.
    return it->second ? &*it->second : nullptr;
}

std::optional<Vector2> UIContentAtlas::NativeSize(std::string_view name) const {
    const Sprite* sprite = Find(name);
    if (!sprite) return std::nullopt;
    return sprite->size();
}

}  // namespace crashlab
