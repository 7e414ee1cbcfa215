#include "ui/SettingsRecoveryNotice.h"

#include "ui/MessageBox.h"

namespace crashlab {

std::string RecoveryMessage(const SettingsRecovery& r) {
    std::string text = r.emptyFile ? "Your saved data was empty." : "Your saved data was damaged.";
    if (r.salvaged > 0) text += " " + std::to_string(r.salvaged) + " values were recovered.";
    if (r.fromCopy > 0)
        text += " " + std::to_string(r.fromCopy) + " values came back from an earlier copy.";
    if (r.salvaged == 0 && r.fromCopy == 0) text += " Nothing could be recovered.";
    if (r.rowsLost || (r.emptyFile && r.fromCopy == 0))
        text += " Some progress could not be read and is lost.";
    return text;
}

void SettingsRecoveryNotice::Start() {
    auto recovery = SettingsStore::Shared().TakeRecovery();
    if (!recovery) return;
    if (MessageBoxManager* boxes = MessageBoxManager::Instance())
        boxes->ShowMessage(
            MessageBoxConfig().SetText(RecoveryMessage(*recovery)).SetOkButtonNormal(true));
}

}  // namespace crashlab
