// What the player is told after the settings store found its file damaged or empty: each case
// once, what came back and what was lost, in the selected language.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/RunFixture.h"
#include "progression/GameFlowData.h"
#include "ui/SettingsRecoveryNotice.h"

namespace crashlab::testing {
namespace {

// Uses the run fixture for its flow, through which the language of the messages is chosen.
class RecoveryMessageTest : public RunTest {};

TEST_F(RecoveryMessageTest, SaysWhatCameBackAndWhatWasLostOnce) {
    struct Case {
        bool empty;
        int salvaged, fromCopy;
        bool rowsLost;
        const char* message;
    };
    // The file's state picks the first sentence, and each count above 0 adds its own. The loss of
    // rows is mentioned only when something came back: with both counts at 0, the first two cases
    // give the same text whether rows were lost or not.
    const Case cases[] = {
        {false, 0, 0, true,
         "Your saved data was damaged. None of it could be read: your progress starts over."},
        {false, 0, 0, false,
         "Your saved data was damaged. None of it could be read: your progress starts over."},
        {false, 12, 0, true,
         "Your saved data was damaged. Values recovered: 12. Some progress could not be read and "
         "is lost."},
        {false, 12, 3, false,
         "Your saved data was damaged. Values recovered: 12. Values brought back from an earlier "
         "copy: 3."},
        {true, 0, 30, false,
         "Your saved data was empty. Values brought back from an earlier copy: 30."},
        {true, 0, 0, false,
         "Your saved data was empty. None of it could be read: your progress "
         "starts over."},
    };
    for (const Case& c : cases) {
        SettingsRecovery r;
        r.emptyFile = c.empty;
        r.salvaged = c.salvaged;
        r.fromCopy = c.fromCopy;
        r.rowsLost = c.rowsLost;
        EXPECT_EQ(RecoveryMessage(r), c.message);
    }
}

TEST_F(RecoveryMessageTest, FollowsTheSelectedLanguage) {
    // Stops the test if the language is missing, since the comparison below would then say nothing
    // about the translation.
    ASSERT_TRUE(flow->SelectLangpack("German"));
    // The copy count is left at its default, and the expected text has no sentence about an
    // earlier copy.
    SettingsRecovery r;
    r.salvaged = 7;
    r.rowsLost = true;
    EXPECT_EQ(RecoveryMessage(r),
              "Deine gespeicherten Daten waren beschädigt. Wiederhergestellte Werte: 7. Ein Teil "
              "des Fortschritts war nicht lesbar und ist verloren.");
}

}  // namespace
}  // namespace crashlab::testing
