#pragma once
// Marker of bodies that raise dust when they hit the ground hard (doll parts, vehicle parts).
// Ground looks for it on the other party of a contact.

namespace crashlab {

class ICanShowDust {
  public:
    virtual ~ICanShowDust() = default;
};

}  // namespace crashlab
