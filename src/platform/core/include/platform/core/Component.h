#pragma once
// Components live on a GameObject. Behaviours are components with the lifecycle the game relies
// on. The engine calls, per behaviour:
//   Awake        inside Instantiate / AddComponent (or on first activation), even when disabled
//   OnEnable     right after Awake, and whenever it becomes enabled and active again
//   Start        once, before its first FixedUpdate or Update, never inside Instantiate
//   FixedUpdate  every physics step;  Update / LateUpdate every frame
//   OnDisable    when disabled, deactivated or destroyed (its routines stop at that moment)
//   OnDestroy    at the end of the frame in which it was destroyed, once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace crashlab {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // True once Destroy(component) was called on this component alone.
    bool IsRemoved() const { return removed_; }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool removed_ = false;
};

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Contact reports, raised by the physics layer after each step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnJointBreak(float /*breakForce*/) {}

    // Routines owned by this behaviour. They stop when it is disabled, deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();  // coroutines only; pending invokes stay
    bool IsRunning(RoutineHandle handle) const;

    // Calls `fn` after `delay` seconds of game time; repeating every `period` seconds.
    RoutineHandle Invoke(std::function<void()> fn, float delay);
    RoutineHandle InvokeRepeating(std::function<void()> fn, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(RoutineHandle handle) { StopCoroutine(handle); }
    bool IsInvoking() const;

    bool started() const { return started_; }

  private:
    friend class Engine;
    bool enabled_ = true;
    bool awoken_ = false;
    bool on_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    size_t updateIndex_ = 0;  // slot in the engine's update list
};

}  // namespace crashlab
