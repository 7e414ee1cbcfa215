#pragma once
// The developer mode (stored "IsDeviceTest"): it lets the services' log lines through and shows a
// frame-rate counter. The first touch of each start decides it: on when exactly three fingers
// touch the upper half of the screen, off otherwise. Log lines stay redacted either way.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace crashlab {

class DeveloperMode : public Behaviour {
  public:
    static bool Enabled();
    // The services' own log line: written only in developer mode, and always redacted.
    static void Note(std::string_view line);
    // The line with every web address cut before its query or fragment, where access tokens
    // travel.
    static std::string Redact(std::string_view line);
    // What the first touch decides; positions in screen pixels, y down.
    static bool Decide(const std::vector<Touch>& touches, int screenHeight);

    void Update() override;

  private:
    bool decided_ = false;
};

}  // namespace crashlab
