#pragma once
// A label whose text is a text-pack key: it shows the selected pack's text for the key, and
// follows every change of language at once. The choice of language is the stored "Language"
// (one of GameFlowData::kLanguages, English when absent or unknown).
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace crashlab {

class UILabel;

class LocalizedLabel : public Behaviour {
  public:
    static constexpr std::string_view kLanguageKey = "Language";

    // Raised after the selected text pack changed.
    static inline Event<> onLanguageChange;

    std::string key;
    Ref<UILabel> label;  // the label on this object when none is given

    void Refresh();

    void Start() override;
    void OnDestroy() override;

    // The selected pack's text for `key`; the key itself without a catalogue.
    static std::string Text(std::string_view key);
    // Selects the language, stores the choice and tells every label; false for a name that is
    // not one of the packs (nothing changes).
    static bool SelectLanguage(std::string_view language);
    // The stored choice, applied to the catalogue (at the menu's start).
    static void ApplyStoredLanguage();
    static std::string StoredLanguage();

  private:
    EventToken token_{};
    bool subscribed_ = false;
};

// Puts a LocalizedLabel for `key` on the label's object and shows its text.
LocalizedLabel* Localize(UILabel* label, std::string key);

}  // namespace crashlab
