#pragma once
// A level piece that stands frozen before a run, starts with the launch and returns to its saved
// pose for the next run (a brick wall, a TNT crate, a turret).
namespace crashlab {

class IStaticObject {
  public:
    virtual ~IStaticObject() = default;
    virtual void StopSimulate() = 0;
    virtual void StartSimulate() = 0;
    virtual void SavePosition() = 0;
    virtual void ResetObject() = 0;
};

}  // namespace crashlab
