#include <gtest/gtest.h>

#include <chrono>

#include "conversion/run/TimeLeft.h"

namespace {

using Clock = TimeLeft::Clock;

// One lane copies a big table whose keys are built once its rows are in, then twenty tables
// of one row each, then swaps the copies in; a bigger table's copy from an earlier run is
// kept. Its real costs differ from what the estimate assumes before it has measured them:
// the key build takes 0.3 of the load (the estimate starts from half), a small table's own
// statements 25 ms where making its copy took 10 ms.
TEST(TimeLeft, HoldsFromTheFirstTenthWithKeyBuildsSmallTablesAndTheSwap) {
    constexpr double kMaking = 0.010, kOwn = 0.025, kLoad = 2.0, kKeys = 0.3 * kLoad, kSwap = 0.06;
    constexpr int kSmall = 20;
    const Clock::time_point start = Clock::now();
    const auto at = [&](double seconds) {
        return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    const double bigEnds = kMaking + kLoad + kKeys + (kOwn - kMaking);
    const double end = bigEnds + kSmall * kOwn + kSwap;

    TimeLeft left;
    left.Begin(2 + kSmall, false, start);
    left.Rows(0, 200000);
    left.Rows(1 + kSmall, 500000);
    left.Kept(1 + kSmall);
    left.Expect(0, TimeLeft::Pass::Keys, true);
    for (int i = 1; i <= kSmall; ++i) left.Rows(static_cast<std::size_t>(i), 1);
    left.Taken(0, start, true);
    left.RowsBegin(0, at(kMaking));
    EXPECT_LT(left.SecondsLeft(0, at(kMaking)), 0);  // nothing measured yet

    // A tenth in: 0.29 s of the 2 s load done.
    const double tenth = end / 10;
    left.Copied(0, static_cast<std::int64_t>(200000 * (tenth - kMaking) / kLoad));
    double onLane = 0;
    const double early = left.SecondsLeft(0, at(tenth), &onLane);
    EXPECT_NEAR(early, end - tenth, 0.25 * (end - tenth));
    EXPECT_GT(onLane, kLoad - tenth);  // this table's keys are still to come

    // Keys being built: the table's time left is what its build has left.
    left.Copied(0, 200000);
    left.Passing(0, TimeLeft::Pass::Keys, at(kMaking + kLoad));
    left.SecondsLeft(0, at(kMaking + kLoad + kKeys / 2), &onLane);
    EXPECT_NEAR(onLane, kKeys / 2 + kOwn / 2, kKeys / 2);
    left.Left(0, true, at(bigEnds));

    // Nine tenths in: eleven small tables and the swap to go, nearly all their own statements.
    const double ninth = 0.9 * end;
    double now = bigEnds;
    for (int i = 1; now + kOwn <= ninth; ++i, now += kOwn) {
        left.Taken(static_cast<std::size_t>(i), at(now), true);
        left.RowsBegin(static_cast<std::size_t>(i), at(now + kMaking));
        left.Copied(static_cast<std::size_t>(i), 1);
        left.Left(static_cast<std::size_t>(i), true, at(now + kOwn));
    }
    EXPECT_NEAR(left.SecondsLeft(0, at(ninth)), end - ninth, 0.25 * (end - ninth));
    left.Ended();
    EXPECT_LT(left.SecondsLeft(0, at(end)), 0);
}

}  // namespace
