// Text packs: reading, selecting a language, and the English fallback logged once per key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "platform/core/Log.h"
#include "progression/TextPack.h"

namespace crashlab::testing {
namespace {

// Tests text packs on their own, then the five packs that the flow data loads. Parse keeps the
// string entries of a JSON object. Get tries the pack, then its fallback, and finally returns the
// key itself, logging each gap once per pack and key. CountLines counts a matching line once
// however often the fragment occurs in it, which is how the tests prove that a gap is not logged
// again. Each LogCapture is created before the lookups or the load it has to observe.
size_t CountLines(const LogCapture& log, const std::string& fragment) {
    size_t n = 0;
    for (const LogLine& line : log.Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

TEST(TextPack, ParsesAnObjectOfStringsAndNamesWhatItLeftOut) {
    // An entry that is not a string is left out and named here, but it does not fail the parse: of
    // the four entries a and b stay, while n and o are reported.
    std::vector<std::string> problems;
    auto pack = TextPack::Parse(R"({"a": "Á", "n": 3, "b": "B {0}", "o": {"x": "y"}})", "German",
                                &problems);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->language(), "German");
    EXPECT_EQ(pack->texts().size(), 2u);
    ASSERT_NE(pack->Find("a"), nullptr);
    EXPECT_EQ(*pack->Find("a"), "Á");
    EXPECT_EQ(pack->Find("n"), nullptr);
    EXPECT_EQ(problems,
              (std::vector<std::string>{"\"n\" is not a string", "\"o\" is not a string"}));

    // An array, a bare string, a cut-off object and empty text all give no pack, because the top
    // level has to be a complete object.
    for (const char* bad : {"[\"a\"]", "\"text\"", "{\"a\": ", ""})
        EXPECT_FALSE(TextPack::Parse(bad, "German")) << bad;
}

TEST(TextPack, AMissingKeyShowsTheFallbackTextAndIsLoggedOncePerKey) {
    auto english = TextPack::Parse(R"({"collect": "Collect", "day": "Day"})", "English");
    auto russian = TextPack::Parse(R"({"collect": "Забрать"})", "Russian");
    ASSERT_TRUE(english && russian);
    // The fallback is passed as a pointer to the pack held in english, so english has to stay
    // alive while russian is in use.
    russian->SetFallback(&*english);

    LogCapture log;
    EXPECT_EQ(russian->Get("collect"), "Забрать");
    EXPECT_TRUE(log.Lines().empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(russian->Get("day"), "Day");
    // The fragment includes the quotes around the key, so it matches the key as the message names
    // it.
    EXPECT_EQ(CountLines(log, "\"day\""), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Text \"day\" is missing from the Russian text pack; showing the "
                             "English text"));

    for (int i = 0; i < 2; ++i) EXPECT_EQ(russian->Get("nowhere"), "nowhere") << "the key itself";
    EXPECT_EQ(CountLines(log, "\"nowhere\""), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "\"nowhere\" is missing from the Russian and English text packs"));
    // The earlier lookups through russian already passed through english as the fallback, yet that
    // did not use up english's own report for this key.
    EXPECT_EQ(english->Get("nowhere"), "nowhere");
    EXPECT_EQ(CountLines(log, "\"nowhere\""), 2u) << "each pack reports its own gaps";
}

// Gives the loading tests a suite of their own, because GoogleTest does not allow TEST and TEST_F
// to share a suite name.
class TextPackLoadingTest : public ProgressionTest {};

TEST_F(TextPackLoadingTest, TheFlowDataReadsFivePacksSelectsEnglishAndFallsBackToIt) {
    // All files have to be written before MakeFlowData, which reads the packs. Each language
    // stands for one case: German lacks a key, Spanish has a value of the wrong type, Italian is
    // not JSON and Russian has no file.
    const auto content = UseScratchContent();
    Write(content / "catalogue" / "catalogue.json", "{}");
    Write(content / "texts" / "English.json", R"({"today": "Today", "day": "Day"})");
    Write(content / "texts" / "German.json", R"({"today": "Heute"})");
    Write(content / "texts" / "Spanish.json", R"({"today": 5})");
    Write(content / "texts" / "Italian.json", "not json");
    // No Russian file at all.
    LogCapture log;
    GameFlowData* flow = MakeFlowData();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Text pack Russian: "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Spanish.json: \"today\" is not a string"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Italian.json: expected a JSON object"));
    ASSERT_NE(flow->selectedLangpack, nullptr);
    EXPECT_EQ(flow->selectedLangpack->language(), "English");

    struct Case {
        const char* language;
        const char* today;
    };
    // A pack that failed to load can still be selected under its own name and shows the English
    // text for every key.
    for (const Case& c :
         {Case{"English", "Today"}, Case{"German", "Heute"}, Case{"Russian", "Today"},
          Case{"Spanish", "Today"}, Case{"Italian", "Today"}}) {
        ASSERT_TRUE(flow->SelectLangpack(c.language));
        EXPECT_EQ(flow->selectedLangpack->language(), c.language);
        EXPECT_EQ(flow->selectedLangpack->Get("today"), c.today) << c.language;
        EXPECT_EQ(flow->selectedLangpack->Get("day"), "Day") << c.language;
    }
    EXPECT_FALSE(flow->SelectLangpack("Klingon"));
    EXPECT_FALSE(flow->SelectLangpack("english")) << "names are exact";
    // Italian was the last language chosen in the loop above.
    EXPECT_EQ(flow->selectedLangpack->language(), "Italian") << "a refused name changes nothing";
}

}  // namespace
}  // namespace crashlab::testing
