#pragma once
// The editor's long-lived data: every stored level in memory, the level being edited or played,
// and the editor's content (prop catalogue, doll and bound templates, demo levels).
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorMap.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class EditorModeData : public GameSingleton<EditorModeData> {
  public:
    std::vector<EditorMap> demoEditorMaps;       // content; read from content/levels when empty
    TemplateRef dollPrefab;                      // the doll as placed in the editor
    std::vector<TemplateRef> editorPropPrefabs;  // index = EditorObjectParameter::id
    TemplateRef levelBoundPrefab;                // wall placed at the level bounds in play

    std::vector<std::shared_ptr<EditorMap>> EditorMaps;
    std::shared_ptr<EditorMap> currentEditorMap;
    std::shared_ptr<EditorMap> currentOnlineEditorLevel;

    // The settings key that records whether this version copied its demo levels yet.
    static std::string FirstTimeKey();
    // Demo levels listed in content/levels/demo-levels.json, in list order; errors are logged.
    static std::vector<EditorMap> LoadDemoLevels();

  protected:
    void LoadOnceTime() override;
};

}  // namespace crashlab
