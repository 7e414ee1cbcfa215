#include "editor/play/EditorLimits.h"

#include "editor/EditorModeData.h"
#include "editor/play/EditorObject.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"

namespace crashlab {

void ApplyTemplateScaleLimits(EditorModeData& data) {
    LevelFile::ValueLimits& limits = data.levelValueLimits;
    limits.scaleById.clear();
    // Each template is built once under a switched-off holder, so nothing in it wakes or
    // simulates, and is thrown away with it.
    GameObject* holder = GameObject::Create("EditorScaleLimits");
    holder->SetActive(false);
    for (const TemplateRef& prefab : data.editorPropPrefabs) {
        LevelFile::ScaleRange range = limits.defaultScale;
        if (GameObject* prop = Instantiate(prefab, &holder->transform()))
            if (const auto* editor = prop->GetComponent<EditorObject>()) {
                range.min = CustomVector3(editor->minScale);
                range.max = CustomVector3(editor->maxScale);
            }
        limits.scaleById.push_back(range);
    }
    Destroy(holder);
}

}  // namespace crashlab
