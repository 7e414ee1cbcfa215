#pragma once
// A clip resolved onto one hierarchy: for every curve, the object it writes and the property
// group it belongs to. Resolving walks paths once; applying a sample then only evaluates curves
// and writes groups.
//
// Curves that cannot be bound are left out with one warning for each missing object path, each
// object without the named component, and each unknown property. The warnings are remembered in
// the caller's `warned` set, so a player that binds the same clip again stays quiet.
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimationBindings.h"
#include "platform/animation/AnimationClip.h"

namespace crashlab {

class ClipBinding {
  public:
    ClipBinding() = default;
    ClipBinding(const AnimationClip& clip, GameObject& root,
                std::unordered_set<std::string>& warned);

    // Writes every bound property at clip time `time`. Objects destroyed since binding are skipped.
    void Apply(float time) const;

    int boundCurveCount() const { return boundCurves_; }
    int groupCount() const { return static_cast<int>(groups_.size()); }

  private:
    struct Group {
        Ref<Object> target;
        const AnimationBindings::Property* property = nullptr;
        std::array<const AnimationCurve*, 4> curves{};
        bool complete = false;  // every value animated: no need to read the current ones
    };
    std::vector<Group> groups_;
    int boundCurves_ = 0;
};

}  // namespace crashlab
