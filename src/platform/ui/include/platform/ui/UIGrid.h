#pragma once
// Lays its children out in cells of a fixed size: along rows (or columns) of at most maxPerLine
// cells, the first cell centred on the grid's origin and the rest going right and down, or the
// whole block aligned to the origin by `pivot`. Reposition() places the active children only,
// so hiding a child and repositioning closes the gap.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace crashlab {

class Transform;

enum class UIGridArrangement { Horizontal, Vertical };
enum class UIGridSorting { None, Alphabetic, Horizontal, Vertical, Custom };

class UIGrid : public Behaviour {
  public:
    UIGridArrangement arrangement = UIGridArrangement::Horizontal;
    float cellWidth = 200;
    float cellHeight = 200;
    int maxPerLine = 0;  // cells per row (Horizontal) or column (Vertical); 0 = one line
    UIGridSorting sorting = UIGridSorting::None;
    std::function<bool(Transform*, Transform*)> customSort;  // "less", for Custom
    bool hideInactive = true;                                // inactive children take no cell
    // Where the origin sits on the block of cell centres: (0,1) first cell at the origin,
    // (0.5,0.5) block centred on it.
    Vector2 pivot{0, 1};
    // Reposition at the next LateUpdate (set it after adding many children).
    bool repositionNow = false;

    Event<> onReposition;

    void Reposition();
    // The children that get cells, in cell order.
    std::vector<Transform*> GetChildList() const;

    void Start() override { Reposition(); }
    void LateUpdate() override {
        if (repositionNow) Reposition();
    }
};

}  // namespace crashlab
