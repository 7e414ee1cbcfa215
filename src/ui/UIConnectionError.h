#pragma once
// The panel that stops play while the device is offline, when the remote settings require a
// connection. It stays across scenes, listens to the connectivity manager once that exists, and
// offers to check again.
//
// Stopping play sets the time scale to 0; when the connection comes back it undoes only its own
// stop. Time that was already stopped (the pause, the revival offer) stays stopped, time somebody
// changed while the panel was up stays as they set it, and a game paused meanwhile stays paused;
// otherwise the scale and physics step from before the stop come back, slow motion included.
// During the start-up and boot scenes nothing stops: an offline result heard there is acted on
// once the first scene after them is up.
#include "platform/core/Event.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class ConnectInternetManager;

class UIConnectionError : public GameSingleton<UIConnectionError> {
  public:
    Ref<GameObject> pnlConnectionError;

    void OnClickButtonTryAgain();
    bool holdsTime() const { return holding_; }

    void Update() override;
    void OnDestroy() override;

  protected:
    void SingletonAwake() override;

  private:
    void Disconnected();
    void Connected();

    Ref<ConnectInternetManager> manager_;
    EventToken onConnect_{}, onDisconnect_{};
    bool holding_ = false;
    bool offlinePending_ = false;  // heard during the start, acted on after it
    float savedScale_ = 1;
    float savedStep_ = 1.0f / 60;
};

}  // namespace crashlab
