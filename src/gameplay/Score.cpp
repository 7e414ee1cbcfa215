/*
 * Keeps a run's total and its subtotals by source in step: addScore raises both by the same amount
 * while the controller is simulating, and reset clears them together. Both announce the result
 * through OnScoreChange.
 */
#include "gameplay/Score.h"

#include "gameplay/GameController.h"

namespace crashlab {
namespace {

// Two's-complement wrap-around instead of undefined behaviour at the 64-bit limits.
int64_t WrappingAdd(int64_t a, int64_t b) {
    // Unsigned addition is defined to wrap, so the largest int64_t plus 1 becomes the smallest.
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

}  // namespace

void Score::addScore(int64_t amount, SCORE_TYPE type) {
    GameController* controller = GameController::instance();
    if (!controller || controller->State() != GAMESTATE::SIMULATING) return;

    totalScore = WrappingAdd(totalScore, amount);
    // Stays null for a type that matches no case, which leaves the subtotals alone.
    int64_t* subtotal = nullptr;
    switch (type) {
        case SCORE_TYPE::DAMAGE:
            subtotal = &damageScore;
            break;
        case SCORE_TYPE::AIR:
            subtotal = &airScore;
            break;
        case SCORE_TYPE::FLIP:
            subtotal = &flipScore;
            break;
        case SCORE_TYPE::BONEBREAK:
            subtotal = &boneBreakScore;
            break;
        case SCORE_TYPE::VEHICLE:
            subtotal = &vehicleScore;
            break;
        case SCORE_TYPE::DISMEMBER:
            subtotal = &dismemberScore;
            break;
    }
    if (subtotal) *subtotal = WrappingAdd(*subtotal, amount);
    // Announced last, so a listener that reads the fields sees the new total and subtotal.
    OnScoreChange(amount, totalScore);
}

void Score::reset() {
    totalScore = damageScore = airScore = flipScore = 0;
    boneBreakScore = vehicleScore = dismemberScore = 0;
    OnScoreChange(int64_t{0}, int64_t{0});
}

}  // namespace crashlab
