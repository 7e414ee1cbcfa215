/*
 * Moves the player through the season by calendar date and keeps today's missions, their progress
 * and the experience total up to date. On waking, LoadOnceTime() hands a date to CheckLogin(),
 * which may advance the stored season day, rebuilds the mission list from it and then counts the
 * login. Later progress goes through AddMissionProgress(), and Collect() turns a completed mission
 * into experience. The season day, last login date, experience and prize marks all live in the
 * settings store.
 */
#include "progression/HalloweenMissionController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "progression/DailyReward.h"
#include "progression/StoredText.h"

namespace crashlab {
namespace {

SettingsStore& Store() {
    return SettingsStore::Shared();
}

std::optional<CivilTime> ReadYearMonthDay(std::string_view text) {
    const std::vector<std::string> pieces = SplitKeepEmpty(text, ':');
    if (pieces.size() != 3) return std::nullopt;
    int values[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<int64_t> n = ParseDecimal(pieces[i]);
        if (!n || *n < 1 || *n > 9999) return std::nullopt;
        values[i] = static_cast<int>(*n);
    }
    const CivilTime day{values[0], values[1], values[2]};
    if (!IsValid(day)) return std::nullopt;
    return day;
}

}  // namespace

std::vector<SeasonMission> HalloweenMissionController::DefaultSeason() {
    using T = HalloweenMissionType;
    // Seven days of four missions: the login and three kinds of play, each day different.
    const T days[7][3] = {
        {T::DismountTime, T::TotalScore, T::BreakBone},
        {T::OnAir, T::DoFlip, T::BreakVehiclePart},
        {T::DismountTime, T::BreakBone, T::DoFlip},
        {T::TotalScore, T::OnAir, T::BreakVehiclePart},
        {T::DismountTime, T::DoFlip, T::TotalScore},
        {T::BreakBone, T::OnAir, T::BreakVehiclePart},
        {T::DismountTime, T::TotalScore, T::DoFlip},
    };
    // A day should name a kind only once: two such missions would share their stored keys, and one
    // progress report would be added twice.
    std::vector<SeasonMission> season;
    for (int32_t day = 0; day < 7; ++day) {
        season.push_back({day, T::Login});
        for (T type : days[day]) season.push_back({day, type});
    }
    return season;
}

float HalloweenMissionController::TotalExp() const {
    return Store().GetFloat(kTotalExpKey, 0);
}

void HalloweenMissionController::TotalExp(float value) {
    Store().SetFloat(kTotalExpKey, value);
    OnExpChange.Invoke(value);
}

int32_t HalloweenMissionController::LoginDay() {
    return Store().GetInt(kLoginDayKey, -1);
}

int32_t HalloweenMissionController::LastSeasonDay() const {
    int32_t last = 0;
    for (const SeasonMission& m : season) last = std::max(last, m.day);
    return last;
}

void HalloweenMissionController::AddMissionProgress(HalloweenMissionType type, float amount) {
    for (const std::shared_ptr<HalloweenMission>& mission : todayMission)
        if (mission && mission->type == type) mission->Progress(mission->Progress() + amount);
}

bool HalloweenMissionController::Collect(HalloweenMission& mission) {
    // The mark is written before the experience, so a handler of OnExpChange already finds the
    // mission collected. A repeated call stops here and pays nothing.
    if (mission.IsCollected() || !mission.IsCompleted()) return false;
    mission.IsCollected(true);
    TotalExp(TotalExp() + static_cast<float>(mission.Exp()));
    return true;
}

bool HalloweenMissionController::PrizeTaken(std::string_view prizeKey) {
    return Store().GetInt(std::string(kRewardedPrefix) + std::string(prizeKey), 0) == 1;
}

void HalloweenMissionController::MarkPrizeTaken(std::string_view prizeKey) {
    Store().SetInt(std::string(kRewardedPrefix) + std::string(prizeKey), 1);
}

void HalloweenMissionController::LoadOnceTime() {
    if (localToday) {
        CheckLogin(localToday());
        return;
    }
    const CivilTime now = LocalNow();
    CheckLogin(CivilTime{now.year, now.month, now.day});
}

void HalloweenMissionController::CheckLogin(const CivilTime& today) {
    const std::string stored = Store().GetString(kLastLoginDayKey, "");
    const std::optional<CivilTime> last = ReadYearMonthDay(stored);
    if (!stored.empty() && !last)
        Log::Warning("Halloween_LastLoginDay holds \"" + stored +
                     "\", not year:month:day; counting today as a new day");
    // A clock set back to an earlier date is not a new day, and the stored date stays at the later
    // one.
    const bool newDay = !last || IsLaterDate(today, *last);
    if (newDay) {
        // The first login goes from -1 to 0. In the default season the last day is 6, so a player
        // on day 6 gets min(7, 6) = 6 and stays there.
        const int32_t day = std::min(LoginDay() + 1, LastSeasonDay());
        Store().SetInt(kLoginDayKey, std::max(day, 0));
        Store().SetString(kLastLoginDayKey, std::to_string(today.year) + ":" +
                                                std::to_string(today.month) + ":" +
                                                std::to_string(today.day));
    }
    // The pick must follow the write of the season day, which it reads back from the store, and
    // must precede the login count, which only reaches missions in `todayMission`.
    PickTodayMissions();
    if (newDay) AddMissionProgress(HalloweenMissionType::Login, 1);
}

void HalloweenMissionController::PickTodayMissions() {
    const int32_t day = LoginDay();
    // New objects replace the old ones, so handlers attached to the earlier missions' events do
    // not carry over. Progress does, because it is stored by key.
    todayMission.clear();
    for (const SeasonMission& m : season)
        if (m.day == day) todayMission.push_back(std::make_shared<HalloweenMission>(m.day, m.type));
}

}  // namespace crashlab
