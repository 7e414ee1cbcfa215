#pragma once
// The three single-instance kinds. In each, the first instance wins and later ones destroy their
// own object in Awake. A registration whose object was destroyed reads as empty.
//   GameSingleton<T>  published as Instance(); detached and kept across scenes; runs
//                     LoadOnceTime() once, when the winning instance is created.
//   Singleton<T>      published as gInstance(); kept across scenes only when the content flag
//                     dontDestroyOnLoad is set.
//   MonoSingleton<T>  published as Instance(); lives and dies with its scene.
// Derived classes put their own start-up code in SingletonAwake(), which only the winner runs.
#include "platform/core/Engine.h"

namespace crashlab {

template <class T>
class GameSingleton : public Behaviour {
  public:
    static T* Instance() { return instance_.get(); }

    void Awake() final {
        if (instance_ && instance_.get() != this) {
            Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        DontDestroyOnLoad(gameObject());  // detaches from any parent first
        LoadOnceTime();
        SingletonAwake();
    }

  protected:
    virtual void LoadOnceTime() {}
    virtual void SingletonAwake() {}

  private:
    static inline Ref<T> instance_;
};

template <class T>
class Singleton : public Behaviour {
  public:
    static T* gInstance() { return instance_.get(); }
    bool dontDestroyOnLoad = false;

    void Awake() final {
        if (instance_ && instance_.get() != this) {
            Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        if (dontDestroyOnLoad) DontDestroyOnLoad(gameObject());
        SingletonAwake();
    }

  protected:
    virtual void SingletonAwake() {}

  private:
    static inline Ref<T> instance_;
};

template <class T>
class MonoSingleton : public Behaviour {
  public:
    static T* Instance() { return instance_.get(); }

    void Awake() final {
        if (instance_ && instance_.get() != this) {
            Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        SingletonAwake();
    }

  protected:
    virtual void SingletonAwake() {}

  private:
    static inline Ref<T> instance_;
};

}  // namespace crashlab
