#pragma once
// A headless engine with one UI root, and helpers to build widgets under it.
#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace crashlab::testing {

class UIFixture : public EngineTest {
  protected:
    UIRoot* root = nullptr;

    void SetUp() override {
        root = GameObject::Create("UI")->AddComponent<UIRoot>();
        root->readInput = false;
    }

    // A new object with component W under `parent` (the root when null).
    template <class W>
    W* Add(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : &root->transform());
        return go->AddComponent<W>();
    }
    template <class W>
    W* Add(const std::string& name, Component* parent) {
        return Add<W>(name, &parent->transform());
    }
    // A widget of a given size, centred at a UI point of its parent.
    template <class W = UIWidget>
    W* AddAt(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        W* w = Add<W>(name, parent);
        w->SetSize(size.x, size.y);
        w->transform().SetLocalPosition(center);
        return w;
    }

    Vector2 Screen(Vector2 ui) const { return root->UIToScreen(ui); }
    void Down(Vector2 ui, int id = 0) { root->PointerDown(Screen(ui), id); }
    void Move(Vector2 ui, int id = 0) { root->PointerMove(Screen(ui), id); }
    void Up(Vector2 ui, int id = 0) { root->PointerUp(Screen(ui), id); }
    void Tap(Vector2 ui, int id = 0) {
        Down(ui, id);
        Up(ui, id);
    }
};

}  // namespace crashlab::testing
