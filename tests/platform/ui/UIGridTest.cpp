/*
 * Checks where a grid puts its children, comparing the centres of the cells in the grid's own
 * space. SetUp builds five children whose creation order differs from their alphabetical order, so
 * a test can tell hierarchy order from sorted order. Most tests change the grid's settings and
 * call Reposition directly, because a changed setting shows in the positions only after a layout.
 * The last one sets a flag instead and lets the frame loop do the layout.
 */
#include "platform/ui/UIGrid.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/UILayout.h"

namespace crashlab::testing {
namespace {

class UIGrids : public UIFixture {
  protected:
    UIGrid* grid = nullptr;
    std::vector<UIWidget*> cells;

    void SetUp() override {
        UIFixture::SetUp();
        grid = GameObject::Create("Grid", &root->transform())->AddComponent<UIGrid>();
        grid->cellWidth = 100;
        grid->cellHeight = 50;
        // Indices follow creation, not names: cells[0] is d, cells[1] b, cells[2] e, cells[3] a
        // and cells[4] c.
        for (const char* n : {"d", "b", "e", "a", "c"}) {
            auto* w = Add<UIWidget>(n, grid);
            w->SetSize(80, 40);
            cells.push_back(w);
        }
    }
    Vector2 Center(UIWidget* w) { return UILayout::CenterInParent(w->transform()); }
};

// Index 3 with two per line is column 1 of row 1: x = 1 * 100 and y = -1 * 50, since y points up
// and rows go down.
TEST_F(UIGrids, RowsOfCellsGoRightThenDown) {
    grid->maxPerLine = 2;
    grid->Reposition();
    EXPECT_EQ(Center(cells[0]), Vector2(0, 0));
    EXPECT_EQ(Center(cells[1]), Vector2(100, 0));
    EXPECT_EQ(Center(cells[2]), Vector2(0, -50));
    EXPECT_EQ(Center(cells[3]), Vector2(100, -50));
    EXPECT_EQ(Center(cells[4]), Vector2(0, -100));
}

TEST_F(UIGrids, RepositionSkipsInactiveChildrenAndClosesTheGap) {
    grid->Reposition();
    cells[1]->gameObject()->SetActive(false);
    grid->Reposition();
    EXPECT_EQ(grid->GetChildList().size(), 4u);
    EXPECT_EQ(Center(cells[0]), Vector2(0, 0));
    EXPECT_EQ(Center(cells[2]), Vector2(100, 0));
    EXPECT_EQ(Center(cells[4]), Vector2(300, 0));
    // The inactive child keeps its old place until it is shown again.
    EXPECT_EQ(Center(cells[1]), Vector2(100, 0));
    cells[1]->gameObject()->SetActive(true);
    grid->Reposition();
    EXPECT_EQ(Center(cells[2]), Vector2(200, 0));
}

// With the vertical arrangement maxPerLine counts the cells in a column, so the fourth name, d,
// opens the second column.
TEST_F(UIGrids, ColumnsSortingAndPivot) {
    grid->arrangement = UIGridArrangement::Vertical;
    grid->maxPerLine = 3;
    grid->sorting = UIGridSorting::Alphabetic;
    grid->Reposition();
    // a b c down the first column, d e down the second.
    EXPECT_EQ(Center(cells[3]), Vector2(0, 0));      // a
    EXPECT_EQ(Center(cells[1]), Vector2(0, -50));    // b
    EXPECT_EQ(Center(cells[4]), Vector2(0, -100));   // c
    EXPECT_EQ(Center(cells[0]), Vector2(100, 0));    // d
    EXPECT_EQ(Center(cells[2]), Vector2(100, -50));  // e

    // Centred on the origin: two columns, three rows of centres.
    grid->pivot = {0.5f, 0.5f};
    // The centres span 100 both ways (one step of 100 across, two of 50 down), so the first cell
    // moves to (-50, 50). Cell e, in column 1 and row 1, is at (-50 + 100, 50 - 50).
    grid->Reposition();
    EXPECT_EQ(Center(cells[3]), Vector2(-50, 50));
    EXPECT_EQ(Center(cells[2]), Vector2(50, 0));

    grid->sorting = UIGridSorting::Custom;
    // Returns true when a goes before b, so comparing with > gives descending names.
    grid->customSort = [](Transform* a, Transform* b) {
        return a->gameObject()->name > b->gameObject()->name;
    };
    grid->pivot = {0, 1};
    grid->Reposition();
    EXPECT_EQ(Center(cells[2]), Vector2(0, 0));  // e first
}

// The corner anchor alone would measure from the frame's top left, (-300, 200). The grid must
// allow for that, so that the centre still lands on cell (0, 0).
TEST_F(UIGrids, CellsWithCornerAnchorsStillCentreOnTheirCells) {
    auto* framed = GameObject::Create("Framed", &root->transform())->AddComponent<UIWidget>();
    framed->SetSize(600, 400);
    auto* g = framed->gameObject()->AddComponent<UIGrid>();
    g->cellWidth = 100;
    g->cellHeight = 100;
    auto* corner = Add<UIWidget>("Corner", framed);
    corner->SetSize(50, 50);
    corner->Place(UIAnchor::TopLeft);
    auto* plain = Add<UIWidget>("Plain", framed);
    g->Reposition();
    EXPECT_EQ(corner->worldRect(), UIRect::FromCenter({0, 0}, {50, 50}));
    EXPECT_EQ(UILayout::CenterInParent(plain->transform()), Vector2(100, 0));
}

TEST_F(UIGrids, RepositionNowRunsInTheNextLateUpdateAndRaisesAnEvent) {
    Frame();  // Start has laid the grid out once
    // Subscribed after the first frame, so the layout done by Start is not counted. The flag is
    // cleared once it has been served, which is why the second frame raises nothing.
    int events = 0;
    grid->onReposition += [&] { ++events; };
    cells[0]->gameObject()->SetActive(false);
    grid->repositionNow = true;
    Frame();
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(grid->repositionNow);
    EXPECT_EQ(Center(cells[1]), Vector2(0, 0));
    Frame();
    EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace crashlab::testing
