#pragma once
// EngineTimer: ends a timed search. Its thread sleeps the move time and then asks its engine to
// stop. It holds the engine by std::shared_ptr, so it may wake long after the search ended and
// still touch a live object (clearing the flag of a finished engine does nothing). It is never
// cancelled; its thread is detached and touches nothing but its engine.

#include <cstdint>
#include <memory>

namespace pelworth::zandrell::engines {

class Engine;

class EngineTimer {
public:
    // A timer for engine (not null) that waits seconds.
    EngineTimer(std::shared_ptr<Engine> engine, double seconds);

    // Starts the timer's own thread (detached) running run().
    void start();
    // Sleeps getSleepMilliseconds(), then engine->setRunning(false). On the calling thread.
    void run();
    // The wait: seconds * 1000 truncated toward zero to whole milliseconds (0 for less).
    int64_t getSleepMilliseconds() const;
    double getSeconds() const { return seconds_; }

private:
    std::shared_ptr<Engine> engine_;
    double seconds_;
};

} // namespace pelworth::zandrell::engines
