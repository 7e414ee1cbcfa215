/*
 * Keeps labels in the selected language. SelectLanguage switches the text pack, stores the name
 * and raises onLanguageChange, on which each started label fetches its text again. The event is
 * static and outlives the labels, so each one unsubscribes when destroyed.
 */
#include "ui/LocalizedLabel.h"

#include "platform/core/GameObject.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UILabel.h"
#include "progression/GameFlowData.h"

namespace crashlab {

std::string LocalizedLabel::Text(std::string_view key) {
    return GameFlowData::SelectedText(key);
}

std::string LocalizedLabel::StoredLanguage() {
    return SettingsStore::Shared().GetString(kLanguageKey, "English");
}

bool LocalizedLabel::SelectLanguage(std::string_view language) {
    GameFlowData* flow = GameFlowData::Instance();
    // An unknown name returns here, before anything is stored. The event comes last, so labels
    // already read the new pack.
    if (!flow || !flow->SelectLangpack(language)) return false;
    SettingsStore::Shared().SetString(kLanguageKey, language);
    onLanguageChange();
    return true;
}

void LocalizedLabel::ApplyStoredLanguage() {
    GameFlowData* flow = GameFlowData::Instance();
    if (!flow) return;
    // An unknown stored name leaves the selection as it is (English at start).
    if (flow->SelectLangpack(StoredLanguage())) onLanguageChange();
}

void LocalizedLabel::Refresh() {
    if (!label) label = GetComponent<UILabel>();
    // An empty key leaves the label's present text alone.
    if (label && !key.empty()) label->SetText(Text(key));
}

void LocalizedLabel::Start() {
    if (!subscribed_) {
        token_ = onLanguageChange.Subscribe([this] { Refresh(); });
        subscribed_ = true;
    }
    Refresh();
}

void LocalizedLabel::OnDestroy() {
    // The subscription holds this object's pointer; left in place, the next language change would
    // call a destroyed label.
    if (subscribed_) onLanguageChange.Unsubscribe(token_);
    subscribed_ = false;
}

LocalizedLabel* Localize(UILabel* label, std::string key) {
    if (!label) return nullptr;
    auto* localized = label->gameObject()->AddComponent<LocalizedLabel>();
    localized->key = std::move(key);
    localized->label = label;
    // Sets the text now, as the subscription and first refresh come only with Start.
    label->SetText(LocalizedLabel::Text(localized->key));
    return localized;
}

}  // namespace crashlab
