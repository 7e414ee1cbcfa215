/*
 * Lays out a transform's children in rows and columns. GetChildList picks and orders the children,
 * and Reposition turns each index into a cell, places the child there and then tells the
 * listeners.
 */
#include "platform/ui/UIGrid.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UILayout.h"

namespace crashlab {

std::vector<Transform*> UIGrid::GetChildList() const {
    std::vector<Transform*> list;
    for (Transform* t : transform().children())
        if (!hideInactive || t->gameObject()->activeSelf()) list.push_back(t);
    switch (sorting) {
        case UIGridSorting::None:
            break;
        case UIGridSorting::Alphabetic:
            // Stable sorts keep children with equal keys in child order, so they do not swap
            // places between layouts.
            std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) {
                return a->gameObject()->name < b->gameObject()->name;
            });
            break;
        case UIGridSorting::Horizontal:
            std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) {
                return a->localPosition().x < b->localPosition().x;
            });
            break;
        case UIGridSorting::Vertical:
            std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) {
                // Larger y comes first, because rows run downwards from the top.
                return a->localPosition().y > b->localPosition().y;
            });
            break;
        case UIGridSorting::Custom:
            if (customSort) std::stable_sort(list.begin(), list.end(), customSort);
            break;
    }
    return list;
}

void UIGrid::Reposition() {
    // Cleared before the work, so a request made by an onReposition listener is not lost.
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    int n = static_cast<int>(list.size());
    int perLine = maxPerLine > 0 ? maxPerLine : std::max(n, 1);
    // Rounds up: 7 children at 3 per line make (7 + 2) / 3 = 3 lines.
    int lines = n == 0 ? 0 : (n + perLine - 1) / perLine;
    int cols = arrangement == UIGridArrangement::Horizontal ? std::min(n, perLine) : lines;
    int rows = arrangement == UIGridArrangement::Horizontal ? lines : std::min(n, perLine);
    // Cell centres span (0,0) .. ((cols-1) w, -(rows-1) h); the pivot picks the point on that
    // span that lands on the origin.
    Vector2 shift{-std::max(cols - 1, 0) * cellWidth * pivot.x,
                  std::max(rows - 1, 0) * cellHeight * (1 - pivot.y)};
    for (int i = 0; i < n; ++i) {
        // With 3 per line, horizontal arrangement and pivot (0.5, 1), child 5 gets along 2 and
        // across 1. The shift is one cell width to the left, so its centre lands at (cellWidth,
        // -cellHeight).
        int along = i % perLine, across = i / perLine;
        int col = arrangement == UIGridArrangement::Horizontal ? along : across;
        int row = arrangement == UIGridArrangement::Horizontal ? across : along;
        UILayout::PlaceCenter(*list[i], Vector2{col * cellWidth, -row * cellHeight} + shift);
    }
    onReposition.Invoke();
}

}  // namespace crashlab
