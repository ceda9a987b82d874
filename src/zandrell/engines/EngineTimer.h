#pragma once
// EngineTimer: ends a timed search. Its thread waits for the move time or for the end of the
// search, whichever comes first, and in the first case asks its engine to stop. It holds the
// engine by std::shared_ptr; the engine owns the thread and joins it when its search ends.

#include <cstdint>
#include <memory>
#include <thread>

namespace pelworth::zandrell::engines {

class Engine;

class EngineTimer {
public:
    // A timer for engine (not null) that waits seconds.
    EngineTimer(std::shared_ptr<Engine> engine, double seconds);

    // Starts the timer's own thread running run() and hands it to the caller, who joins it.
    std::thread start();
    // Waits getSleepMilliseconds() or until the engine's search has ended; on the first,
    // engine->setRunning(false). On the calling thread.
    void run();
    // The wait: seconds * 1000 truncated toward zero to whole milliseconds (0 for less).
    int64_t getSleepMilliseconds() const;

private:
    std::shared_ptr<Engine> engine_;
    double seconds_;
};

} // namespace pelworth::zandrell::engines
