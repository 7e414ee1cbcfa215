// Every test binary runs headless and silent, however it is started (ctest, the preset, or by
// hand): SDL gets its dummy video and audio drivers and OpenAL Soft its null output, unless the
// caller chose otherwise.
#include <cstdlib>

namespace {
const bool kHeadless = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();
}  // namespace
