/*
 * Takes the settings store's recovery record at start, if there is one, and shows it as a message
 * put together from translated parts.
 */
#include "ui/SettingsRecoveryNotice.h"

#include "platform/text/Format.h"
#include "progression/GameFlowData.h"
#include "ui/MessageBox.h"

namespace crashlab {

std::string RecoveryMessage(const SettingsRecovery& r) {
    auto text = [](std::string_view key) { return GameFlowData::SelectedText(key); };
    std::string message = text(r.emptyFile ? "recovery_empty" : "recovery_damaged");
    // For a damaged file with salvaged 12, fromCopy 3 and rowsLost set, the message joins four
    // texts: damaged, salvaged with 12, from copy with 3, and lost some. A count of zero adds no
    // text.
    if (r.salvaged > 0) message += " " + Format(text("recovery_salvaged"), r.salvaged);
    if (r.fromCopy > 0) message += " " + Format(text("recovery_fromcopy"), r.fromCopy);
    // Nothing back at all says so once; otherwise a loss is named beside what came back.
    if (r.salvaged == 0 && r.fromCopy == 0)
        message += " " + text("recovery_startover");
    else if (r.rowsLost)
        message += " " + text("recovery_lostsome");
    return message;
}

void SettingsRecoveryNotice::Start() {
    auto recovery = SettingsStore::Shared().TakeRecovery();
    if (!recovery) return;
    if (MessageBoxManager* boxes = MessageBoxManager::Instance())
        boxes->ShowMessage(
            MessageBoxConfig().SetText(RecoveryMessage(*recovery)).SetOkButtonNormal(true));
}

}  // namespace crashlab
