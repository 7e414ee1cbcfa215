#include <gtest/gtest.h>
#include "services/AnalyticsLog.h"
namespace crashlab {
TEST(AnalyticsLogTest, OneLinePerEventWithEscapedTexts) {
    EXPECT_EQ(AnalyticsLog::Line("T", "a\"b", {{"placement", "x\\y"}}),
              "{\"time\":\"T\",\"event\":\"a\\\"b\",\"params\":{\"placement\":\"x\\\\y\"}}\n");
}
}  // namespace crashlab
