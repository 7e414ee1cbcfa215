/*
 * Answers a request for an item's picture from memory, then from a PNG in the data folder, and
 * only then by drawing it; whatever is found or drawn goes into memory. The atlas asks with a bare
 * name, which is parsed into a shop type and an id and looked up in that type's pool, while a
 * caller that holds the item skips the search. Both ways share one map keyed by name. A failure is
 * not remembered, so the next request tries again.
 */
#include "ui/ItemPictureCache.h"

#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Files.h"
#include "platform/ui/UIContentAtlas.h"
#include "progression/GameFlowData.h"
#include "ui/ItemPictureMaker.h"
#include "ui/PictureCacheFiles.h"

namespace crashlab {
namespace {

// Raise when the maker draws differently, so every kept picture is made again.
constexpr std::string_view kMakerVersion = "item picture 3";

// FNV-1a with a separator after each part, so "ab" + "c" and "a" + "bc" differ.
void Mix(std::uint64_t& h, std::string_view bytes) {
    // The byte 0xFF cannot occur in valid UTF-8, so no such text can contain the separator.
    h = picture_cache::Fnv1a(picture_cache::Fnv1a(h, bytes), "\xFF");
}

std::optional<std::filesystem::path> Folder() {
    auto data = Files::DataFolder();
    if (!data) return std::nullopt;
    return *data / "pictures";
}

Sprite ForUi(Picture picture, std::string_view name) {
    // One picture pixel per UI unit, like the atlas's own pictures.
    return Sprite::FromPicture(std::move(picture), 1).WithName(std::string(name));
}

}  // namespace

ItemPictureCache& ItemPictureCache::Shared() {
    static ItemPictureCache cache;
    return cache;
}

void ItemPictureCache::Install() {
    UIContentAtlas::SetPictureSource([](std::string_view name) -> std::optional<Sprite> {
        // A run that draws nothing (headless, no pictures taken) needs none; cards then keep
        // their stand-in box, and the data folder gets no pictures it would never show.
        const RenderSystem* renderer = RenderSystem::Current();
        if (!renderer || !renderer->hasTarget()) return std::nullopt;
        return ItemPictureCache::Shared().Find(name);
    });
}

std::optional<std::pair<SHOP_TYPE, int32_t>> ItemPictureCache::ParseName(std::string_view name) {
    for (SHOP_TYPE type : {SHOP_TYPE::DOLL, SHOP_TYPE::VEHICLE, SHOP_TYPE::KIT, SHOP_TYPE::PROP}) {
        const std::string stem = ItemSpriteName(type, 0);
        // Id 0 is written as a single digit, so dropping the last character of "doll0" leaves
        // "doll".
        const std::string_view kind = std::string_view(stem).substr(0, stem.size() - 1);
        if (!name.starts_with(kind)) continue;
        // Nine digits at most keep the id within 999999999, which fits an int32_t. "doll12" gives
        // 12, while "doll", "doll-1" and "doll012" are refused.
        const std::string_view digits = name.substr(kind.size());
        // Plain decimals only, as ItemSpriteName writes them: no sign (the "None" choice, id -1,
        // has no picture), no leading zero.
        if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        int32_t id = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return std::make_pair(type, id);
    }
    return std::nullopt;
}

std::optional<Sprite> ItemPictureCache::Find(std::string_view name) {
    lastOutcome_ = Outcome::None;
    // The map's transparent comparison lets a string_view be looked up without building a string.
    if (auto it = held_.find(name); it != held_.end()) {
        lastOutcome_ = Outcome::Memory;
        return it->second;
    }
    const auto parsed = ParseName(name);
    const GameFlowData* flow = GameFlowData::Instance();
    if (!parsed || !flow) return std::nullopt;
    // Empty slots in the pool are passed over, and the first item with the id wins.
    for (const Ref<InstantiateObject>& ref : flow->PoolOf(parsed->first))
        if (const InstantiateObject* item = ref.get(); item && item->id == parsed->second)
            return Find(std::string(name), *item);
    return std::nullopt;
}

std::optional<Sprite> ItemPictureCache::Find(const std::string& name,
                                             const InstantiateObject& item) {
    lastOutcome_ = Outcome::None;
    // The hash is not worked out on a hit, so an edited template shows only after Clear or a
    // restart.
    if (auto it = held_.find(name); it != held_.end()) {
        lastOutcome_ = Outcome::Memory;
        return it->second;
    }
    const auto hash = HashOf(item);
    const auto folder = Folder();
    std::optional<std::filesystem::path> file;
    // Without a hash or a data folder there is no file name; the picture is then made all the same
    // and held in memory only.
    if (hash && folder) file = *folder / FileName(name, *hash);

    if (file) {
        if (auto bytes = Files::ReadAll(*file)) {
            std::string error;
            const std::span<const std::uint8_t> png(
                reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
            auto picture = DecodePng(png, &error);
            if (picture) {
                lastOutcome_ = Outcome::Disk;
                return held_.emplace(name, ForUi(std::move(*picture), name)).first->second;
            }
            // A damaged file is made again below and replaced.
            Log::Warning("Item picture " + file->string() + " is unreadable (" + error +
                         "); making it again");
        }
    }

    std::string error;
    auto picture = MakeItemPicture(item, &error);
    if (!picture) {
        Log::Warning("Item picture " + name + " cannot be made: " + error);
        return std::nullopt;
    }
    ++made_;
    lastOutcome_ = Outcome::Made;
    // Failing to encode or write costs only the file: the picture is still held and returned.
    if (file) {
        if (auto png = EncodePng(*picture, &error)) {
            // The item's older files go only after the new one is written, so a failed write
            // leaves them in place.
            if (picture_cache::Save(*file, *png))
                picture_cache::RemoveStale(*folder, name, *file);
            else
                Log::Warning("Item picture " + file->string() + " cannot be written");
        } else {
            Log::Warning("Item picture " + name + " is not kept: " + error);
        }
    }
    // The picture is moved from here, so the encoding above has to come first.
    return held_.emplace(name, ForUi(std::move(*picture), name)).first->second;
}

// The count of pictures made is not reset; it runs on over the cache's whole life.
void ItemPictureCache::Clear() {
    held_.clear();
    lastOutcome_ = Outcome::None;
}

// Gives nullopt without a catalogue, a template file or its text, and Find then leaves the disk
// alone.
std::optional<std::uint64_t> ItemPictureCache::HashOf(const InstantiateObject& item) {
    const GameFlowData* flow = GameFlowData::Instance();
    if (!flow) return std::nullopt;
    const auto path = flow->TemplateFileOf(item);
    if (!path) return std::nullopt;
    auto text = Files::ReadAll(*path);
    if (!text) return std::nullopt;
    std::uint64_t h = picture_cache::kHashStart;
    Mix(h, kMakerVersion);
    // With the present settings this mixes in "400x240+6", so a new size or margin renames every
    // file.
    Mix(h, std::to_string(kItemPictureMaxWidth) + "x" + std::to_string(kItemPictureMaxHeight) +
               "+" + std::to_string(kItemPictureMargin));
    Mix(h, *text);
    // The SVG art the sprites draw lives in files of its own; a change there shows too.
    for (const SpriteRenderer* sprite :
         item.gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
        if (const SpriteData* data = sprite->sprite.data(); data && !data->svg.empty())
            Mix(h, data->svg);
    return h;
}

std::filesystem::path ItemPictureCache::FileName(std::string_view name, std::uint64_t hash) {
    return picture_cache::FileName(name, hash);
}

}  // namespace crashlab
