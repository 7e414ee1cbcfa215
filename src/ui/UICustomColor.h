#pragma once
// The scene customisation screen: the player steps through the catalogue's skies, ground
// colours, scattered elements and background music with "previous" and "next" (no wrap at
// either end); each choice is stored at once (CustomizeManager) and shows in its preview.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace crashlab {

class AudioSource;
class GameObject;
class UILabel;
class UISprite;
class UITexture;

class UICustomColor : public Behaviour {
  public:
    Ref<GameObject> menuPanel;  // the menu's main page, hidden while this screen shows
    Ref<GameObject> group;      // this screen's page

    // A vertical gradient drawn as horizontal bands, top first.
    struct GradientPreview {
        std::vector<Ref<UISprite>> bands;
    };
    GradientPreview previewBackground, chooseBackground;
    Ref<UILabel> lbBackground;
    Ref<UISprite> previewGround, chooseGround;
    Ref<UILabel> lbGround;
    std::vector<Ref<UITexture>> previewElements;  // three previews
    Ref<UITexture> chooseElement;
    Ref<UILabel> lbMusic;
    // Plays the chosen track in the menu while sound is on, when the track exists.
    Ref<AudioSource> musicSource;

    void Show();
    void Hide();
    bool shown() const;

    void ClickNextBackground();
    void ClickPrevBackground();
    void ClickNextGround();
    void ClickPrevGround();
    void ClickNextElement();
    void ClickPrevElement();
    void ClickNextMusic();
    void ClickPrevMusic();
    void ClickBack();

    void RefreshBackground();
    void RefreshGround();
    void RefreshElement();
    void RefreshMusic();

    void Start() override;
    void OnDestroy() override;

  private:
    void PlayMusic(int32_t id);
    EventToken musicChange_;
};

}  // namespace crashlab
