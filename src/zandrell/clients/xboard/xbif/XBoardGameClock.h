#pragma once
// XBoardGameClock: the engine's own clock in a game whose whole length is one time control ("level 0
// BASE INC"): the base, plus the increment of every move the engine has made, less the time its own
// searches took. The interface's "time" and "otim" lines are not read: the clock knows only what the
// loop measured itself, from the start of each search to the moment its move is about to be written.
// The loop gives each search what is left (Engine::moveTimeSeconds takes a share of it), so the
// engine spends less than it has on every move however long the game lasts.
//
// Thread-safe: the main thread sets the clock and starts the searches, the engine thread reports
// their ends.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace pelworth::zandrell::clients::xboard::xbif {

class XBoardGameClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    // The time now; tests give a clock of their own.
    using Now = std::function<TimePoint()>;

    // A clock that is not running, reading the time from now (the steady clock when empty).
    explicit XBoardGameClock(Now now = {});

    // A new whole-game time: baseSeconds for the game, incrementSeconds more after each move, no
    // thinking so far; a search begun before is not counted.
    void start(int baseSeconds, double incrementSeconds);
    // No whole-game time (a repeating time control, a fixed depth or time, a new game).
    void stop();
    bool isRunning() const;

    // What is left before the next move, in whole seconds rounded down; 0 when nothing is left.
    int secondsLeft() const;
    // The search for the engine's next move begins now (it replaces one begun before that never
    // ended). Nothing when the clock is not running.
    void searchStarted();
    // The search begun last has found its move: its time is counted and the increment credited.
    // Nothing when no search was begun since the clock was started.
    void searchEnded();

    // The seconds the counted searches took, and their number.
    double usedSeconds() const;
    int movesMade() const;

private:
    TimePoint now() const;

    Now now_;
    mutable std::mutex mutex_;
    bool running_ = false;
    int baseSeconds_ = 0;
    double incrementSeconds_ = 0;
    double usedSeconds_ = 0;
    int movesMade_ = 0;
    std::optional<TimePoint> searchStart_;
};

} // namespace pelworth::zandrell::clients::xboard::xbif
