#pragma once
// The statistics screen: every lifetime statistic in decimal, written each time it opens.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class GameObject;
class UILabel;

class UIStat : public Behaviour {
  public:
    Ref<GameObject> menuPanel, page;
    // A statistic's reading and the label that shows it.
    std::vector<std::pair<int32_t (*)(), Ref<UILabel>>> labels;

    void Show();
    void Back();
    bool shown() const;
};

}  // namespace crashlab
