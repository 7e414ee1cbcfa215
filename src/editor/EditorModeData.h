#pragma once
// The editor's long-lived data: every stored level in memory, the level being edited or played,
// and the editor's content (prop catalogue, doll and bound templates, demo levels).
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorMap.h"
#include "editor/LevelChecks.h"
#include "editor/PropType.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class EditorModeData : public GameSingleton<EditorModeData> {
  public:
    std::vector<EditorMap> demoEditorMaps;       // content; read from content/levels when empty
    TemplateRef dollPrefab;                      // the doll as placed in the editor
    std::vector<TemplateRef> editorPropPrefabs;  // index = EditorObjectParameter::id
    // The value checks of every level file the game reads; the play side fills in each prop's
    // scale range from its template (ApplyTemplateScaleLimits).
    LevelFile::ValueLimits levelValueLimits;
    TemplateRef levelBoundPrefab;                   // wall placed at the level bounds in play
    std::vector<PropIgnoreArray> propIgnoreMatrix;  // which kinds may overlap in the editor

    std::vector<std::shared_ptr<EditorMap>> EditorMaps;
    std::shared_ptr<EditorMap> currentEditorMap;
    std::shared_ptr<EditorMap> currentOnlineEditorLevel;

    // The settings key that records whether this version copied its demo levels yet.
    static std::string FirstTimeKey();
    // Demo levels listed in content/levels/demo-levels.json, in list order; errors are logged.
    static std::vector<EditorMap> LoadDemoLevels();
    // On the first start of this version (FirstTimeKey absent or 1): stores 0 under the key,
    // then stores each demo level in order, not uploadable, replacing a file of the same name.
    // Later starts cost one settings read. The start calls it without making the editor data,
    // whose templates cost far more than the copy; making the editor data calls it too.
    static void CopyDemoLevelsOnFirstStart();

    // The editor's content index (content/catalogue/editor.json): the prop catalogue in id order,
    // the level-bound template and the overlap matrix. Replaces what was there; false (and
    // logged) when the index cannot be read. Templates load on first use, from this instance's
    // own library.
    bool LoadEditorContent();
    // Whether the editor lets props of kinds a and b overlap (bounds-checked, see PropType.h).
    bool IsOverlapIgnored(PropType a, PropType b) const;

  protected:
    void LoadOnceTime() override;

  private:
    static bool IsFirstStartOfVersion();
    static void CopyDemoLevels(std::vector<EditorMap>& demos);

    TemplateLibrary templates_;  // the catalogue's TemplateRefs read through it
};

}  // namespace crashlab
