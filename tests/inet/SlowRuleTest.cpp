// The 1 KiB rule on its own: a transfer's clock and the bytes arrived by each
// time on it go in, the verdict comes out; no socket and no real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>

#include "platform/inet/Handles.h"

namespace {

using std::chrono::milliseconds;

struct SlowCase {
    const char* name;
    int windowMs;
    int stepMs;                          // how often the rule wants to be asked
    int askEveryMs;                      // how often the driver asks it
    std::function<uint64_t(int)> bytes;  // bytes arrived by this time on the clock
    int untilMs;
    int brokenAtMs;  // the first time it gives up; -1: never, up to untilMs
};

void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

const SlowCase kCases[] = {
    {"SilentFromTheStart", 1600, 100, 100, [](int) { return 0; }, 5000, 1600},
    {"SilentAskedOftenStillWaitsTheWholeWindow", 1600, 100, 10, [](int) { return 0; }, 5000, 1600},
    {"BytesBeforeTheClockStartedDoNotCount", 1600, 100, 100, [](int) { return 10000; }, 5000, 1600},
    {"OneKiBPerWindowKeepsGoing", 1600, 100, 100, [](int t) { return 64 * (t / 100); }, 6000, -1},
    {"OneByteLessPerWindowGivesUp", 1600, 100, 100, [](int t) { return 63 * (t / 100); }, 6000, 1600},
    {"BurstKeepsItOneWindowThenSilenceGivesUp", 1600, 100, 100, [](int t) { return t >= 100 ? 5000 : 0; }, 5000, 1700},
    // A burst between two samples counts from the next sample on: the rule
    // may give up a step later than the exact window, never earlier.
    {"BurstBetweenSamplesCountsFromTheNextOne", 1600, 100, 10, [](int t) { return t >= 50 ? 1024 : 0; }, 5000, 1700},
    {"LatePageKeepsItOneWindowAfterIt", 1600, 100, 100, [](int t) { return t >= 1500 ? 2000 : 0; }, 6000, 3100},
    {"ShortWindowStillSamplesEveryMillisecond", 8, 1, 1, [](int) { return 0; }, 100, 8},
};

class SlowRuleTest : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowRuleTest, GivesUpWhenLessThanOneKiBCameOverTheWindow) {
    const SlowCase& c = GetParam();
    inet::SlowRule rule;
    rule.Start(milliseconds(c.windowMs), milliseconds(0), c.bytes(0));
    EXPECT_EQ(rule.Step(), milliseconds(c.stepMs));
    int brokenAt = -1;
    for (int t = c.askEveryMs; t <= c.untilMs && brokenAt < 0; t += c.askEveryMs)
        if (rule.Broken(milliseconds(t), c.bytes(t))) brokenAt = t;
    EXPECT_EQ(brokenAt, c.brokenAtMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowRuleTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SlowCase>& i) { return std::string(i.param.name); });

}  // namespace
