/*
 * Keeps a time budget from measured searches. start opens it, each completed pair of searchStarted
 * and searchEnded adds a duration and one move, and secondsLeft works out the remainder on demand.
 * One mutex guards the changing fields, and searchStart_ is set only while a search is pending.
 */
#include "zandrell/clients/xboard/xbif/XBoardGameClock.h"

#include <cmath>
#include <limits>
#include <utility>

namespace pelworth::zandrell::clients::xboard::xbif {

XBoardGameClock::XBoardGameClock(Now now) : now_(std::move(now)) {}

XBoardGameClock::TimePoint XBoardGameClock::now() const {
    return now_ ? now_() : std::chrono::steady_clock::now();
}

void XBoardGameClock::start(int baseSeconds, double incrementSeconds) {
    std::lock_guard lock(mutex_);
    running_ = true;
    baseSeconds_ = baseSeconds;
    incrementSeconds_ = incrementSeconds;
    usedSeconds_ = 0;
    movesMade_ = 0;
    // A search still pending here ends uncounted, since searchEnded then finds no start time.
    searchStart_.reset();
}

void XBoardGameClock::stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
    searchStart_.reset();
}

bool XBoardGameClock::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

int XBoardGameClock::secondsLeft() const {
    std::lock_guard lock(mutex_);
    // Base 300, increment 2, three moves and 45.5 seconds used leave 300 + 6 - 45.5 = 260.5,
    // returned as 260.
    const double left = baseSeconds_ + movesMade_ * incrementSeconds_ - usedSeconds_;
    if (!(left > 0)) {
        return 0;
    }
    // Converting a double beyond the int range is undefined, so the value is capped before the
    // cast.
    if (left >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(std::floor(left));
}

void XBoardGameClock::searchStarted() {
    const TimePoint start = now();
    std::lock_guard lock(mutex_);
    if (running_) {
        searchStart_ = start;
    }
}

void XBoardGameClock::searchEnded() {
    // Read before locking, so a wait for the mutex is not charged to the search.
    const TimePoint end = now();
    std::lock_guard lock(mutex_);
    if (!running_ || !searchStart_) {
        return;
    }
    usedSeconds_ += std::chrono::duration<double>(end - *searchStart_).count();
    ++movesMade_;
    searchStart_.reset();
}

double XBoardGameClock::usedSeconds() const {
    std::lock_guard lock(mutex_);
    return usedSeconds_;
}

int XBoardGameClock::movesMade() const {
    std::lock_guard lock(mutex_);
    return movesMade_;
}

} // namespace pelworth::zandrell::clients::xboard::xbif
