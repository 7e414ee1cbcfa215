#include "platform/core/Random.h"

#include <random>

namespace crashlab {
namespace {

// PCG32 (XSH-RR): a 64-bit LCG whose state is permuted into 32-bit outputs. One fixed stream,
// number 54 of the reference implementation, so its published test vectors check this code.
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = (54u << 1) | 1u;  // odd, as the LCG needs

std::uint64_t Step(std::uint64_t state) {
    return state * kMultiplier + kIncrement;
}

std::uint32_t Permute(std::uint64_t state) {
    auto xorshifted = static_cast<std::uint32_t>(((state >> 18) ^ state) >> 27);
    auto rotation = static_cast<std::uint32_t>(state >> 59);
    return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
}

// value() picks one of 2^24 + 1 evenly spaced floats, so 0 and 1 are both reachable and every
// step is exact in a float.
constexpr std::uint32_t kValueSteps = 1u << 24;

}  // namespace

RandomStream::RandomStream() {
    std::random_device device;
    InitState(device());
}

void RandomStream::InitState(std::uint32_t seed) {
    state_ = 0;
    state_ = Step(state_);
    state_ += seed;
    state_ = Step(state_);
}

std::uint32_t RandomStream::NextUInt32() {
    std::uint64_t old = state_;
    state_ = Step(state_);
    return Permute(old);
}

std::uint32_t RandomStream::Below(std::uint32_t bound) {
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    std::uint64_t product = std::uint64_t{NextUInt32()} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = std::uint64_t{NextUInt32()} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

float RandomStream::value() {
    return static_cast<float>(Below(kValueSteps + 1)) / static_cast<float>(kValueSteps);
}

float RandomStream::Range(float lo, float hi) {
    float t = value();
    if (t == 0.0f) return lo;
    if (t == 1.0f) return hi;
    // In double so that hi - lo cannot overflow; the clamp keeps rounding inside the range.
    double low = lo, high = hi;
    double result = low + (high - low) * static_cast<double>(t);
    double bottom = low < high ? low : high;
    double top = low < high ? high : low;
    if (result < bottom) result = bottom;
    if (result > top) result = top;
    return static_cast<float>(result);
}

int RandomStream::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(static_cast<std::int64_t>(lo) + Below(span));
}

std::array<float, 2> RandomStream::insideUnitCircle() {
    // Rejection from the enclosing square: uniform, and no trigonometry whose last bits could
    // differ between C libraries.
    while (true) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        if (static_cast<double>(x) * x + static_cast<double>(y) * y <= 1.0) return {x, y};
    }
}

RandomStream& Random::Global() {
    static RandomStream stream;
    return stream;
}

void Random::InitState(std::uint32_t seed) {
    Global().InitState(seed);
}
float Random::value() {
    return Global().value();
}
float Random::Range(float lo, float hi) {
    return Global().Range(lo, hi);
}
int Random::Range(int lo, int hi) {
    return Global().Range(lo, hi);
}
std::array<float, 2> Random::insideUnitCircle() {
    return Global().insideUnitCircle();
}

}  // namespace crashlab
