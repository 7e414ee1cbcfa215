// Cost of the UI toolkit's per-frame work: the draw list of a screen, hit testing a pointer, and
// laying out wrapped, coloured label text.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"

namespace crashlab {
namespace {

// A list screen: a scroll view of `cards` cards, each a sprite with a button, a title and a price.
UIRoot* BuildListScreen(int cards) {
    UIRoot* root = GameObject::Create("UI")->AddComponent<UIRoot>();
    root->readInput = false;
    auto* view = GameObject::Create("List", &root->transform())->AddComponent<UISprite>();
    view->SetSize(1000, 600);
    view->gameObject()->AddComponent<UIScrollView>();
    for (int i = 0; i < cards; ++i) {
        auto* card = GameObject::Create("Card" + std::to_string(i), &view->transform())
                         ->AddComponent<UISprite>();
        card->SetSize(220, 260);
        card->transform().SetLocalPosition({-360.0f + 240 * (i % 4), 160.0f - 280 * (i / 4), 0});
        card->gameObject()->AddComponent<UIButton>();
        for (const char* name : {"Title", "Price"}) {
            auto* label = GameObject::Create(name, &card->transform())->AddComponent<UILabel>();
            label->SetSize(200, 40);
            label->SetText("[E37115]Level[-] " + std::to_string(i));
        }
    }
    return root;
}

void BM_UIDrawList(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    UIRoot* root = BuildListScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(root->DrawList());
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_UIDrawList)->Arg(20)->Arg(100);

void BM_UIHitTest(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    UIRoot* root = BuildListScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(root->HitTest({640, 300}));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_UIHitTest)->Arg(20)->Arg(100);

void BM_UILabelLayout(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    UIRoot* root = BuildListScreen(0);
    auto* label = GameObject::Create("Body", &root->transform())->AddComponent<UILabel>();
    label->SetSize(500, 300);
    std::string text;
    for (int i = 0; i < 20; ++i) text += "You flew [32BB8F]312 m[-] and broke 14 bones. ";
    int flip = 0;
    for (auto _ : state) {
        // A changed text each time, so the layout is not served from the label's cache.
        label->SetText(text + (flip++ % 2 ? "a" : "b"));
        benchmark::DoNotOptimize(label->Layout());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UILabelLayout);

}  // namespace
}  // namespace crashlab
