#include "levels/GroundDetector.h"

#include <algorithm>

#include "levels/Ground.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace crashlab {
namespace {

bool Visited(const std::vector<GroundDetector*>& list, const GroundDetector* gd) {
    return std::find(list.begin(), list.end(), gd) != list.end();
}

}  // namespace

void GroundDetector::AddLink(GroundDetector* gd) {
    if (!gd) return;
    for (const Ref<GroundDetector>& link : listNext)
        if (link.get() == gd) return;
    listNext.emplace_back(gd);
}

void GroundDetector::LinkTree(Transform* root) {
    if (!root) return;
    for (GroundDetector* detector : root->gameObject()->GetComponentsInChildren<GroundDetector>()) {
        Transform* parent = detector->transform().parent();
        GroundDetector* above =
            parent ? parent->gameObject()->GetComponent<GroundDetector>() : nullptr;
        if (above && above != detector) above->AddLink(detector);
    }
}

bool GroundDetector::CheckForGrounded(std::vector<GroundDetector*>& listChekedGD) {
    if (Visited(listChekedGD, this)) return false;
    listChekedGD.push_back(this);
    if (touchGround) return true;
    // Over a copy: a detector reached in the walk may add links to this one.
    const std::vector<Ref<GroundDetector>> next = listNext;
    for (const Ref<GroundDetector>& link : next)
        if (GroundDetector* gd = link.get(); gd && gd->CheckForGrounded(listChekedGD)) return true;
    GroundDetector* touched = colliding.get();
    return touched && !Visited(listChekedGD, touched) && touched->CheckForGrounded(listChekedGD);
}

void GroundDetector::Start() {
    colliding = nullptr;
    touchGround = false;
}

void GroundDetector::OnCollisionEnter(const Collision& collision) {
    if (touchGround) return;
    GameObject* other = collision.gameObject;
    if (!other) return;
    touchGround = other->GetComponent<Ground>() != nullptr;
    GroundDetector* touched = other->GetComponent<GroundDetector>();
    if (!touched)
        if (Transform* parent = other->transform().parent())
            touched = parent->gameObject()->GetComponent<GroundDetector>();
    colliding = touched;
}

void GroundDetector::OnCollisionExit(const Collision& collision) {
    colliding = nullptr;
    if (touchGround && collision.gameObject && collision.gameObject->GetComponent<Ground>())
        touchGround = false;
}

}  // namespace crashlab
