#pragma once
// A headless engine driven by a test clock: Frame(dt) advances the clock and runs one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace crashlab::testing {

class EngineTest : public ::testing::Test {
  protected:
    // Declared before the engine so it outlives the teardown calls the engine makes at the end.
    std::vector<std::string> journal;
    TestClock clock;
    Engine engine{&clock};

    void Frame(double dt = 1.0 / 60.0) {
        clock.Advance(dt);
        engine.Tick();
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
};

// A behaviour that writes every lifecycle call into a shared journal as "<name>.<Call>".
class Recorder : public Behaviour {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool logUpdates = true;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (logUpdates) Note("FixedUpdate");
    }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }

    void Note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

inline Recorder* AddRecorder(GameObject* go, std::vector<std::string>& journal, std::string label,
                             bool logUpdates = true) {
    BuildScope scope;  // so the journal is set before Awake
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = std::move(label);
    r->logUpdates = logUpdates;
    return r;
}

}  // namespace crashlab::testing
