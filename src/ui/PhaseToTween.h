#pragma once
// A text that counts numbers up: `phase` is a composite format ("{0} / {1}") whose numbered
// placeholders take the numbers, each written in its own number format ("0", "N0", "F1").
#include <string>
#include <vector>

namespace crashlab {

struct NumberToTween {
    float from = 0;
    float to = 0;
    std::string format = "0";
};

struct PhaseToTween {
    std::string phase = "{0}";
    std::vector<NumberToTween> tweenNumbers;
    float duration = 1;  // seconds

    // The phase with each number at `values[i]` (missing values read as the number's end).
    std::string Write(const std::vector<float>& values) const;
};

}  // namespace crashlab
