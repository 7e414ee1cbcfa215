#include "ui/PhaseToTween.h"

#include "platform/text/Format.h"

namespace crashlab {

std::string PhaseToTween::Write(const std::vector<float>& values) const {
    std::vector<FormatArg> args;
    args.reserve(tweenNumbers.size());
    for (size_t i = 0; i < tweenNumbers.size(); ++i) {
        const float v = i < values.size() ? values[i] : tweenNumbers[i].to;
        args.emplace_back(FormatNumber(FormatArg(v), tweenNumbers[i].format));
    }
    return FormatList(phase, args);
}

}  // namespace crashlab
