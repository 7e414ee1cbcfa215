#pragma once
// The developer mode (stored "IsDeviceTest"): it lets the services' log lines through and shows a
// frame-rate counter (FrameRateCounter). The first touch of each start decides it: on when
// exactly three fingers touch the upper half of the screen, off otherwise. A desktop without a
// touch screen has one finger, the mouse: there a first press in the upper half with Control and
// Shift held stands in for the three fingers. Log lines stay redacted either way.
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
    // What the first touch decides; positions in screen pixels, y down. `standIn`: Control and
    // Shift are held, so any touches that are all in the upper half count as three fingers.
    static bool Decide(const std::vector<Touch>& touches, int screenHeight, bool standIn = false);

    void Update() override;

  private:
    bool decided_ = false;
};

}  // namespace crashlab
