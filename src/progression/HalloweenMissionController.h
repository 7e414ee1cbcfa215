#pragma once
// The seasonal event's missions and experience. The season is a list of missions, each on one day
// of the season; the player's season day ("HalloweenLoginDay", -1 before the first login) moves
// on by one on each later calendar day the game starts, up to the season's last day, and the
// missions of that day are today's (`todayMission`). Finished runs add to today's missions of
// their kinds; each start on a new day counts the login. Collected missions add their experience
// to "HalloweenTotalExp", which the season panel turns into its bar and milestone prizes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Singletons.h"
#include "platform/text/DateTimeText.h"
#include "progression/HalloweenMission.h"

namespace crashlab {

struct SeasonMission {
    int32_t day = 0;
    HalloweenMissionType type = HalloweenMissionType::Login;
};

class HalloweenMissionController : public GameSingleton<HalloweenMissionController> {
  public:
    static constexpr std::string_view kTotalExpKey = "HalloweenTotalExp";
    static constexpr std::string_view kLoginDayKey = "HalloweenLoginDay";
    static constexpr std::string_view kLastLoginDayKey = "Halloween_LastLoginDay";  // y:m:d
    static constexpr std::string_view kRewardedPrefix = "Halloween_Rewarded_";

    // The whole season (content); set before the object wakes to change it.
    std::vector<SeasonMission> season = DefaultSeason();
    // Today's missions, picked from the season when the object wakes.
    std::vector<std::shared_ptr<HalloweenMission>> todayMission;
    // The new total, after every write of the experience.
    Event<float> OnExpChange;
    // The device's local date; tests set their own before the object wakes.
    std::function<CivilTime()> localToday;

    static std::vector<SeasonMission> DefaultSeason();

    float TotalExp() const;
    void TotalExp(float value);
    static int32_t LoginDay();
    // The season's last day (0 for an empty season).
    int32_t LastSeasonDay() const;

    // Every mission of today of that kind advances by `amount`.
    void AddMissionProgress(HalloweenMissionType type, float amount);
    // Collects a completed mission once: its experience is added and it is marked collected.
    bool Collect(HalloweenMission& mission);

    // Milestone prizes, by item string: taken once.
    static bool PrizeTaken(std::string_view prizeKey);
    static void MarkPrizeTaken(std::string_view prizeKey);

    // The start of a day: a later calendar date than the last login moves the season day on and
    // counts the login; then today's missions are picked.
    void CheckLogin(const CivilTime& today);

  protected:
    void LoadOnceTime() override;

  private:
    void PickTodayMissions();
};

}  // namespace crashlab
