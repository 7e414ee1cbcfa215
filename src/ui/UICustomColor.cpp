/*
 * Lets the player step through the background, ground, element and music choices and shows each
 * one in preview. A click handler passes the matching sample list to Step, which stores the
 * neighbouring sample in CustomizeManager; the matching Refresh method then reads the choice back
 * and redraws. Sound takes another path: PlayMusic runs from the music change event that Start
 * subscribes to, not from the click handlers.
 */
#include "ui/UICustomColor.h"

#include <string>

#include "levels/CustomizeManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/storage/Files.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "progression/PlayerPersistentData.h"
#include "ui/ClickGuard.h"

namespace crashlab {
namespace {

// The stored choice steps by one within the samples, never past either end.
template <class Sample, class Current, class Choose>
bool Step(const std::vector<Sample>& samples, Current current, Choose choose, int by) {
    const Sample* now = current();
    // The id doubles as the position in the list, so samples must be stored in id order starting
    // at 0. With nothing chosen yet, stepping starts from 0.
    const int32_t id = now ? now->id : 0;
    // Worked out in 64 bits so that adding to a large id cannot overflow. With three samples, id 2
    // plus 1 gives 3 and is refused, as is id 0 minus 1; false tells the caller that there is
    // nothing to redraw.
    const int64_t next = static_cast<int64_t>(id) + by;
    if (next < 0 || next >= static_cast<int64_t>(samples.size())) return false;
    choose(samples[static_cast<size_t>(next)]);
    return true;
}

void Paint(const UICustomColor::GradientPreview& preview, Color top, Color bot) {
    const size_t n = preview.bands.size();
    for (size_t i = 0; i < n; ++i) {
        if (!preview.bands[i]) continue;
        // The ends are the sample's own colours, exactly.
        preview.bands[i]->color =
            i + 1 == n && n > 1
                ? bot
                : Color::Lerp(top, bot,
                              n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0);
    }
}

// The level's own sample gets its fixed text even when it has a name. The fallback, which callers
// build as id plus 1, appears only for a sample without a name.
std::string NameOr(const std::string& name, bool levelOwn, const std::string& fallback) {
    if (levelOwn) return "Level's own";
    return name.empty() ? fallback : name;
}

}  // namespace

bool UICustomColor::shown() const {
    return group && group->activeSelf();
}

void UICustomColor::Start() {
    musicChange_ =
        CustomizeManager::onBgMusicChange.Subscribe([this](int32_t id) { PlayMusic(id); });
}

void UICustomColor::OnDestroy() {
    // The token is empty when Start never ran, and then there is nothing to remove.
    if (musicChange_) CustomizeManager::onBgMusicChange.Unsubscribe(musicChange_);
    musicChange_ = {};
}

// All four previews are drawn again at each opening, so they match whatever is stored by then.
void UICustomColor::Show() {
    if (menuPanel) menuPanel->SetActive(false);
    if (group) group->SetActive(true);
    RefreshBackground();
    RefreshGround();
    RefreshElement();
    RefreshMusic();
}

// Leaves the menu panel as it is. ClickBack is the one that brings the menu back.
void UICustomColor::Hide() {
    if (group) group->SetActive(false);
}

void UICustomColor::ClickBack() {
    if (!App::CanClick(this, 0.1f)) return;
    Hide();
    if (menuPanel) menuPanel->SetActive(true);
}

// ---- the four choices -------------------------------------------------------------------------

void UICustomColor::ClickNextBackground() {
    // The overload without an argument reads the stored choice and the one taking a sample stores
    // it. The choice must be stored before the refresh, which reads it back from the manager.
    if (Step(
            CustomizeManager::Samples().backgrounds,
            [] { return CustomizeManager::BackgroundColor(); },
            [](const BackgroundColor& s) { CustomizeManager::BackgroundColor(s); }, 1))
        RefreshBackground();
}

void UICustomColor::ClickPrevBackground() {
    if (Step(
            CustomizeManager::Samples().backgrounds,
            [] { return CustomizeManager::BackgroundColor(); },
            [](const BackgroundColor& s) { CustomizeManager::BackgroundColor(s); }, -1))
        RefreshBackground();
}

void UICustomColor::ClickNextGround() {
    if (Step(
            CustomizeManager::Samples().grounds, [] { return CustomizeManager::GroundColor(); },
            [](const GroundColor& s) { CustomizeManager::GroundColor(s); }, 1))
        RefreshGround();
}

void UICustomColor::ClickPrevGround() {
    if (Step(
            CustomizeManager::Samples().grounds, [] { return CustomizeManager::GroundColor(); },
            [](const GroundColor& s) { CustomizeManager::GroundColor(s); }, -1))
        RefreshGround();
}

void UICustomColor::ClickNextElement() {
    if (Step(
            CustomizeManager::Samples().elements, [] { return CustomizeManager::Element(); },
            [](const Element& s) { CustomizeManager::Element(s); }, 1))
        RefreshElement();
}

void UICustomColor::ClickPrevElement() {
    if (Step(
            CustomizeManager::Samples().elements, [] { return CustomizeManager::Element(); },
            [](const Element& s) { CustomizeManager::Element(s); }, -1))
        RefreshElement();
}

void UICustomColor::ClickNextMusic() {
    if (Step(
            CustomizeManager::Samples().music, [] { return CustomizeManager::BackgroundMusic(); },
            [](const BackgroundMusic& s) { CustomizeManager::BackgroundMusic(s); }, 1))
        RefreshMusic();
}

void UICustomColor::ClickPrevMusic() {
    if (Step(
            CustomizeManager::Samples().music, [] { return CustomizeManager::BackgroundMusic(); },
            [](const BackgroundMusic& s) { CustomizeManager::BackgroundMusic(s); }, -1))
        RefreshMusic();
}

// ---- previews ---------------------------------------------------------------------------------

void UICustomColor::RefreshBackground() {
    const BackgroundColor* chosen = CustomizeManager::BackgroundColor();
    // With no choice stored, the bands and the label keep what they showed before.
    if (!chosen) return;
    Paint(previewBackground, chosen->gradientTop, chosen->gradientBot);
    Paint(chooseBackground, chosen->gradientTop, chosen->gradientBot);
    if (lbBackground)
        lbBackground->SetText(
            NameOr(chosen->name, chosen->levelOwn, std::to_string(chosen->id + 1)));
}

void UICustomColor::RefreshGround() {
    const GroundColor* chosen = CustomizeManager::GroundColor();
    if (!chosen) return;
    for (const Ref<UISprite>& sprite : {previewGround, chooseGround})
        if (sprite) sprite->color = chosen->color;
    if (lbGround)
        lbGround->SetText(NameOr(chosen->name, chosen->levelOwn, std::to_string(chosen->id + 1)));
}

void UICustomColor::RefreshElement() {
    const Element* chosen = CustomizeManager::Element();
    if (!chosen) return;
    std::optional<Sprite> picture =
        Sprite::Load(Files::ContentFolder() / "sprites" / chosen->sprite);
    // If the picture cannot be loaded, the previews keep their earlier one.
    if (!picture) return;
    // Works on a copy, so that adding the chooser's own texture does not lengthen previewElements
    // at each refresh.
    std::vector<Ref<UITexture>> all = previewElements;
    all.push_back(chooseElement);
    for (const Ref<UITexture>& texture : all)
        if (texture) texture->texture = *picture;
}

void UICustomColor::RefreshMusic() {
    const BackgroundMusic* chosen = CustomizeManager::BackgroundMusic();
    // With no choice the label shows 1, in line with Step, which counts a missing choice as id 0.
    if (lbMusic) lbMusic->SetText(std::to_string(chosen ? chosen->id + 1 : 1));
}

void UICustomColor::PlayMusic(int32_t id) {
    if (!musicSource) return;
    const auto& music = CustomizeManager::Samples().music;
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // A track not made yet is a choice without sound: stored, and quiet.
    std::shared_ptr<const AudioClip> clip;
    if (id >= 0 && static_cast<size_t>(id) < music.size())
        clip = AudioClips::Load(music[static_cast<size_t>(id)].clip);
    // An id outside the list leaves the clip empty too. Stopping the source, rather than just
    // returning, keeps the previous track from playing on under a choice that has no sound.
    if (!clip || !data || !data->Sound()) {
        musicSource->Stop();
        return;
    }
    musicSource->SetClip(clip);
    musicSource->SetLoop(true);
    musicSource->Play();
}

}  // namespace crashlab
