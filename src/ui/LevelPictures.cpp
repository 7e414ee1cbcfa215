/*
 * Turns a catalogue level into the picture on its card, read from a PNG when one exists for the
 * level's current content and rendered otherwise. Get asks CachePath for the file, whose name
 * holds the digest of the level's template, found through an index of level names. A changed
 * template thus leads to a new file name, and no check of dates is needed. Without a data folder
 * or a template there is no path, and Get renders on each call.
 */
#include "ui/LevelPictures.h"

#include <map>

#include <nlohmann/json.hpp>

#include "levels/Ground.h"
#include "levels/Level.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/Files.h"
#include "progression/CatalogueLevel.h"
#include "ui/PictureCacheFiles.h"

namespace crashlab {
namespace {

namespace fs = std::filesystem;

// Far from the menu's backdrop (and anything else in the scene), so the camera sees the level
// alone.
constexpr Vector3 kRenderOffset{100000, 100000, 0};
// Changing how pictures are drawn makes new ones.
constexpr uint64_t kRenderVersion = 1;
// The level's map view is framed for a full screen; a card shows the middle of it.
constexpr float kViewScale = 0.42f;

// The map together with the content folder it was built from; another folder makes LevelTemplates
// build it anew.
struct TemplateIndex {
    std::string folder;
    std::map<std::string, fs::path> byLevelName;  // level name -> template file
};

TemplateIndex& Index() {
    static TemplateIndex index;
    return index;
}

// Level names to template files, from the catalogue's level list.
const std::map<std::string, fs::path>& LevelTemplates() {
    TemplateIndex& index = Index();
    const fs::path content = Files::ContentFolder();
    if (index.folder == content.string()) return index.byLevelName;
    // The folder is noted before anything is read, so a missing or broken catalogue leaves a short
    // or empty map that stays until the folder changes or ClearIndex runs.
    index = TemplateIndex{content.string(), {}};
    const auto catalogue = Files::ReadAll(content / "catalogue" / "catalogue.json");
    if (!catalogue) return index.byLevelName;
    // A JSON error in one template ends the whole loop, and the names gathered before it stay
    // usable. A template file that cannot be read is merely skipped.
    try {
        const nlohmann::json catalogueJson = nlohmann::json::parse(*catalogue);
        for (const auto& name : catalogueJson.at("levels")) {
            const fs::path file = content / "templates" / (name.get<std::string>() + ".json");
            const auto text = Files::ReadAll(file);
            if (!text) continue;
            const auto json = nlohmann::json::parse(*text);
            // When two templates carry the same levelName, emplace keeps the first.
            for (const auto& component : json.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "Level")
                    index.byLevelName.emplace(component.value("levelName", ""), file);
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Warning(std::string("level pictures: the level list cannot be read: ") + e.what());
    }
    return index.byLevelName;
}

// The level name as a file name: letters and digits kept, anything else an underscore.
std::string FileStem(const std::string& name) {
    std::string stem;
    for (char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Works byte by byte: "Level 1-A" becomes "Level_1_A", and a letter of two UTF-8 bytes
        // becomes two underscores.
        stem += plain ? c : '_';
    }
    return stem.empty() ? "level" : stem.substr(0, 48);
}

fs::path Folder(const fs::path& data) {
    return data / "LevelPictures";
}

}  // namespace

void LevelPictures::ClearIndex() {
    // The empty folder name no longer matches the content folder, so the next lookup reads the
    // catalogue again.
    Index() = TemplateIndex{};
}

uint64_t LevelPictures::ContentDigest(const CatalogueLevel& level) {
    const auto& templates = LevelTemplates();
    const auto it = templates.find(level.levelName);
    // 0 stands for "no digest", which CachePath turns into no path and so no caching.
    if (it == templates.end()) return 0;
    const auto text = Files::ReadAll(it->second);
    if (!text) return 0;
    // The version and size are hashed first and the template's text continues from that hash, so
    // raising kRenderVersion or changing the size renames every picture though no template
    // changed.
    const uint64_t header[] = {kRenderVersion, kWidth, kHeight};
    const uint64_t hash = picture_cache::Fnv1a(
        picture_cache::kHashStart, {reinterpret_cast<const char*>(header), sizeof header});
    return picture_cache::Fnv1a(hash, *text);
}

std::optional<fs::path> LevelPictures::CachePath(const CatalogueLevel& level) {
    const auto data = Files::DataFolder();
    const uint64_t digest = ContentDigest(level);
    if (!data || digest == 0) return std::nullopt;
    return Folder(*data) / picture_cache::FileName(FileStem(level.levelName), digest);
}

std::optional<Picture> LevelPictures::Render(const CatalogueLevel& level, int width, int height,
                                             std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Picture> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // These checks come before the camera is made and return early, when there is nothing in the
    // scene to clear away.
    RenderSystem* renderer = RenderSystem::Current();
    if (!renderer) return fail("no renderer");
    const auto* model = level.GetComponent<Level>();
    if (!model) return fail("\"" + level.levelName + "\" is not a playable level");
    GameObject* copy = Instantiate(model->gameObject(), kRenderOffset, Quaternion::identity());
    if (!copy) return fail("\"" + level.levelName + "\" cannot be copied");
    copy->name = "LevelPicture";
    // The grounds wear the player's colour, as in a run.
    for (Ground* ground : copy->GetComponentsInChildren<Ground>()) ground->UpdateColorGround();
    GameObject* eye = GameObject::Create("LevelPictureCamera");
    auto* camera = eye->AddComponent<Camera>();
    // A smaller orthographic size shows less of the level: a mapViewCamSize of 10 becomes 4.2.
    camera->orthographicSize = model->mapViewCamSize * kViewScale;
    const Vector3 at = model->mapViewCamPos;
    // The camera moves by the same offset as the copy, so it sees the level as the map view does:
    // a mapViewCamPos of (12, 5) becomes (100012, 100005). The z is fixed at -10 whatever the map
    // view says.
    eye->transform().SetPosition({at.x + kRenderOffset.x, at.y + kRenderOffset.y, -10});
    std::optional<Picture> picture =
        renderer->RenderToPicture(*camera, width, height, false, error);
    // Both objects go whether or not the rendering worked; a failure is passed on as the empty
    // picture, with the renderer's reason in error.
    Destroy(eye);
    Destroy(copy);
    return picture;
}

std::optional<Sprite> LevelPictures::Get(const CatalogueLevel& level, std::string* error) {
    const auto path = CachePath(level);
    if (path) {
        if (const auto bytes = Files::ReadAll(*path)) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
            // A file that does not decode falls through to rendering, and the new PNG is saved
            // under the same path.
            if (auto sprite = Sprite::FromPng({data, bytes->size()})) return sprite;
            Log::Warning("level pictures: " + path->string() + " is damaged; it is made again");
        }
    }
    std::optional<Picture> picture = Render(level, kWidth, kHeight, error);
    if (!picture) return std::nullopt;
    if (path) {
        // Older pictures are removed only once the new one is saved, so a failed write deletes
        // nothing. The card gets its picture either way.
        if (auto png = EncodePng(*picture); png && picture_cache::Save(*path, *png))
            picture_cache::RemoveStale(path->parent_path(), FileStem(level.levelName), *path);
    }
    return Sprite::FromPicture(std::move(*picture));
}

}  // namespace crashlab
