#include "conversion/run/TimeLeft.h"

#include <algorithm>

namespace {

// A table's own statements besides its rows (reading its layout, opening it on both sides,
// its counter, its mark) take about twice what making its copy took: 0.017-0.023 s a table
// against 0.009-0.011 s, measured near the servers.
constexpr double kOwnStatementsPerMaking = 2;
// Until a pass of its kind has been measured, a pass over a table's rows is taken as half
// of what loading them took (rewriting the parent links took 0.7-1.1 times the load, a
// sorted key build a quarter of it).
constexpr double kPassShareOfLoad = 0.5;
// The swap renames and drops every copy at once: 0.27 s for 80 tables whose copies took
// 0.8 s to make.
constexpr double kSwapShareOfMaking = 0.3;

}  // namespace

double TimeLeft::Pace::Seconds(const Table& table) const {
    if (rows <= 0) return 0;
    const double byRows = static_cast<double>(table.rows) / rows;
    if (bytes <= 0 || table.bytes <= 0) return byRows;
    return (byRows + static_cast<double>(table.bytes) / bytes) / 2;
}

void TimeLeft::Begin(std::size_t tables, bool verifyOnly, Clock::time_point now) {
    *this = TimeLeft{};
    tables_.resize(tables);
    verifyOnly_ = verifyOnly;
    at_ = now;
}

void TimeLeft::Expect(std::size_t table, Pass pass, bool expected) {
    tables_.at(table).due[static_cast<std::size_t>(pass)] = expected;
}

// The lanes' working time counts only while they hold a table: a lane left without one at
// the end does not slow the pace down.
void TimeLeft::Advance(Clock::time_point now) {
    laneSeconds_ += onLanes_ * SecondsBetween(at_, now);
    at_ = now;
}

void TimeLeft::Taken(std::size_t table, Clock::time_point now, bool makesCopy) {
    Table& taken = tables_.at(table);
    if (taken.stage != Stage::Waiting) return;
    Advance(now);
    taken.stage = Stage::OnLane;
    taken.taken = now;
    taken.makesCopy = makesCopy;
    lanes_ = std::max(lanes_, ++onLanes_);
}

void TimeLeft::RowsBegin(std::size_t table, Clock::time_point now) {
    Table& begun = tables_.at(table);
    if (begun.stage == Stage::OnLane && begun.makesCopy && begun.making < 0)
        begun.making = SecondsBetween(begun.taken, now);
}

void TimeLeft::EndPass(Table& table, Clock::time_point now) {
    if (table.inPass < 0) return;
    const auto pass = static_cast<std::size_t>(table.inPass);
    const double seconds = SecondsBetween(table.passFrom, now);
    table.done[pass] = true;
    table.passSeconds += seconds;
    passRows_[pass] += static_cast<double>(table.rows);
    passSeconds_[pass] += seconds;
    table.inPass = -1;
}

void TimeLeft::Passing(std::size_t table, Pass pass, Clock::time_point now) {
    Table& passing = tables_.at(table);
    if (passing.stage != Stage::OnLane) return;
    EndPass(passing, now);
    passing.inPass = static_cast<int>(pass);
    passing.passFrom = now;
    passing.rowsDone = std::max(passing.rowsDone, passing.rows);
}

void TimeLeft::Left(std::size_t table, bool copied, Clock::time_point now) {
    Table& left = tables_.at(table);
    if (left.stage == Stage::OnLane) {
        Advance(now);
        --onLanes_;
    }
    EndPass(left, now);
    left.stage = copied ? Stage::Copied : Stage::Out;
    if (copied) left.rowsDone = std::max(left.rowsDone, left.rows);
}

void TimeLeft::Kept(std::size_t table) {
    Table& kept = tables_.at(table);
    if (kept.stage != Stage::Waiting) return;
    kept.stage = Stage::Copied;
    kept.rowsDone = kept.rows;
}

void TimeLeft::Comparing(std::size_t table, Clock::time_point now) {
    Table& compared = tables_.at(table);
    // Handed over once copied: the comparison goes on beside the copy of the next tables.
    if (compared.stage == Stage::Copied) comparedApart_ = true;
    compared.handedOver = now;
}

void TimeLeft::Compared(std::size_t table, std::int64_t rows, double seconds, Clock::time_point now) {
    Table& compared = tables_.at(table);
    if (compared.compared) return;
    compared.compared = true;
    compareSeconds_ += seconds;
    rowsCompared_ += rows;
    bytesCompared_ += compared.bytes;
    lastCompared_ = now;
}

// What making a table's copy took, on average over those made; -1 before the first.
double TimeLeft::MeanMaking() const {
    double seconds = 0;
    int made = 0;
    for (const Table& table : tables_)
        if (table.making >= 0) {
            seconds += table.making;
            ++made;
        }
    return made > 0 ? seconds / made : -1;
}

// The passes the table still has to go through, the one under way by what it has left.
double TimeLeft::PassesLeft(const Table& table, const Pace& copyPace, Clock::time_point now) const {
    double left = 0;
    for (std::size_t pass = 0; pass < kPasses; ++pass) {
        if (!table.due[pass] || table.done[pass]) continue;
        double seconds = passSeconds_[pass] > 0 ? static_cast<double>(table.rows) * passSeconds_[pass] / passRows_[pass]
                                                : kPassShareOfLoad * copyPace.Seconds(table);
        if (table.inPass == static_cast<int>(pass))
            seconds = std::max(0.0, seconds - SecondsBetween(table.passFrom, now));
        left += seconds;
    }
    return left;
}

// When the last comparison ends, each table compared once it is ready (`ready`: seconds from
// now), one after another; the one being compared now has been at it since the one before ended.
double TimeLeft::CompareEnd(const std::vector<double>& ready, const Pace& pace, Clock::time_point now) const {
    std::vector<std::size_t> queue;
    for (std::size_t i = 0; i < tables_.size(); ++i)
        if (!tables_[i].compared && tables_[i].stage != Stage::Out) queue.push_back(i);
    std::ranges::stable_sort(queue, {}, [&](std::size_t i) { return ready[i]; });
    double end = 0;
    bool first = true;
    for (const std::size_t i : queue) {
        double seconds = pace.Seconds(tables_[i]);
        if (first && tables_[i].handedOver != Clock::time_point{})
            seconds = std::max(0.0, seconds - SecondsBetween(std::max(tables_[i].handedOver, lastCompared_), now));
        first = false;
        end = std::max(end, ready[i]) + seconds;
    }
    return end;
}

double TimeLeft::SecondsLeft(std::int64_t onLaneRowsDone, Clock::time_point now, double* onLanes) const {
    if (onLanes) *onLanes = 0;
    if (ended_) return -1;
    const Pace comparePace{compareSeconds_ > 0 ? static_cast<double>(rowsCompared_) / compareSeconds_ : 0,
                           compareSeconds_ > 0 ? static_cast<double>(bytesCompared_) / compareSeconds_ : 0};
    std::vector<double> ready(tables_.size(), 0);
    if (verifyOnly_) return compareSeconds_ > 0 ? CompareEnd(ready, comparePace, now) : -1;

    const double making = MeanMaking();
    const double ownStatements = making > 0 ? kOwnStatementsPerMaking * making : 0;
    // The rows of the tables on the lanes as the caller has seen them, spread over those
    // tables by what each has left.
    std::int64_t seen = 0, leftOnLanes = 0;
    for (const Table& table : tables_)
        if (table.stage == Stage::OnLane && table.inPass < 0) {
            seen += table.rowsDone;
            leftOnLanes += std::max<std::int64_t>(0, table.rows - table.rowsDone);
        }
    const std::int64_t ahead = std::clamp<std::int64_t>(onLaneRowsDone - seen, 0, leftOnLanes);
    std::vector<double> done(tables_.size(), 0);  // the part of each table's rows copied
    double rows = 0, bytes = 0;
    double besidesRows = 0;  // the lanes' time spent on the tables' own statements and passes
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        const Table& table = tables_[i];
        // A table no lane took (a kept copy compared again) tells nothing of the lanes' pace.
        if (table.stage == Stage::Waiting || table.taken == Clock::time_point{}) continue;
        double copied = static_cast<double>(table.rowsDone);
        if (table.stage == Stage::OnLane && table.inPass < 0 && leftOnLanes > 0)
            copied += static_cast<double>(ahead) * static_cast<double>(table.rows - table.rowsDone) /
                      static_cast<double>(leftOnLanes);
        done[i] = table.rows > 0 ? std::min(1.0, copied / static_cast<double>(table.rows)) : 1;
        rows += copied;
        bytes += done[i] * static_cast<double>(table.bytes);
        besidesRows += table.passSeconds + (table.inPass >= 0 ? SecondsBetween(table.passFrom, now) : 0);
        if (table.stage != Stage::OnLane)
            besidesRows += ownStatements;
        else
            besidesRows +=
                std::min(ownStatements / 2, table.making >= 0 ? table.making : SecondsBetween(table.taken, now));
    }
    const double laneSeconds = laneSeconds_ + onLanes_ * SecondsBetween(at_, now);
    // The rows' own time; the estimates above never leave them less than a fifth of it.
    const double rowSeconds = std::max(laneSeconds - besidesRows, laneSeconds / 5);
    if (rowSeconds <= 0 || rows <= 0) return -1;
    const Pace copyPace{rows / rowSeconds, bytes / rowSeconds};

    // The lanes: those with a table are free once it is copied, then take the waiting tables.
    std::vector<double> free;
    std::vector<std::size_t> waiting;
    for (std::size_t i = 0; i < tables_.size(); ++i) {
        const Table& table = tables_[i];
        if (table.stage == Stage::Waiting) waiting.push_back(i);
        if (table.stage != Stage::OnLane) continue;
        ready[i] = copyPace.Seconds(table) * (1 - done[i]) + PassesLeft(table, copyPace, now) + ownStatements / 2;
        free.push_back(ready[i]);
        if (onLanes) *onLanes = std::max(*onLanes, ready[i]);
    }
    free.resize(std::max<std::size_t>(free.size(), static_cast<std::size_t>(std::max(1, lanes_))), 0);
    if (free.size() > 1)
        std::ranges::stable_sort(waiting, std::greater{}, [&](std::size_t i) { return tables_[i].rows; });
    for (const std::size_t i : waiting) {
        double& lane = *std::ranges::min_element(free);
        lane += copyPace.Seconds(tables_[i]) + PassesLeft(tables_[i], copyPace, now) + ownStatements;
        ready[i] = lane;
    }
    double end = *std::ranges::max_element(free);
    if (comparedApart_ && compareSeconds_ > 0) end = std::max(end, CompareEnd(ready, comparePace, now));
    if (making < 0) return end;
    // The copies made beside the target go in at the end.
    const auto swapped = std::ranges::count_if(tables_, [](const Table& table) { return table.stage != Stage::Out; });
    return end + kSwapShareOfMaking * making * static_cast<double>(swapped);
}
