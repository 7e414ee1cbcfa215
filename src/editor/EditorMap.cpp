#include "editor/EditorMap.h"

#include <chrono>
#include <ctime>

namespace crashlab {

LevelTime LevelTime::NowLocal() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Ticks of 0001-01-01 to the Unix epoch, then the local wall-clock time in 100 ns steps.
    constexpr int64_t kEpochTicks = 621355968000000000;
    const int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    return {kEpochTicks + sinceEpoch + static_cast<int64_t>(local.tm_gmtoff) * 10000000,
            Kind::Local};
}

void EditorMap::Update(std::string name, std::vector<EditorObjectParameter> props,
                       CustomVector2 doll, CustomVector2 cam, float orthographic, CustomVector2 bx,
                       CustomVector2 by, std::vector<uint8_t> picture, bool playable) {
    time = LevelTime::NowLocal();
    mapName = std::move(name);
    param = std::move(props);
    dollPostion = doll;
    camPos = cam;
    camOrthor = orthographic;
    boundX = bx;
    boundY = by;
    image = std::move(picture);
    isInvalid = playable;
}

}  // namespace crashlab
