#pragma once
// Engine: the contract between game control and a chess engine. One engine object serves exactly
// one search: it is created, given its settings, position and listeners, started once, reports
// each finished depth and then its final result to its listeners, and is not used again.
//
// Lifetime and threads. An engine is always held by std::shared_ptr (create it with
// std::make_shared): the caller, the engine thread and the timer thread each hold one, so every
// one of them may outlive the others. startEngine starts the engine thread (and, for the timed
// game modes, the timer thread) and returns at once; the engine thread keeps the engine alive
// until its last notification has returned, waitForEnd() waits for exactly that point. The timer
// waits for the move time or the end of the search, whichever comes first; the engine owns it,
// and the engine thread joins it when the search ends. Engine threads belong to a process-wide
// list that joins each one after it has ended; at process exit every search still running is
// asked to stop and given up to ten seconds to finish its notifications, then joined.
//
// Nothing escapes the engine thread: an exception from the search is logged and the listeners'
// engineFinished is called with no result.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zandrell/engines/EngineListener.h"
#include "zandrell/engines/EngineResult.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/board/Board.h"

namespace pelworth::zandrell::engines {

class Engine : public std::enable_shared_from_this<Engine> {
public:
    // The bound of the search window and the size of a mate score.
    static constexpr int MAX_RANGE = 99999;
    // From this absolute score on a score is a mate score (distance MAX_RANGE - |score|).
    static constexpr int MAX_MATE_RANGE = 99000;

    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine thread's body: the whole search (engineSelectNextMove on the stored position),
    // then engineFinished to every listener. startEngine runs it on the engine thread; a caller may
    // also run it on its own thread instead of starting the engine (tools and tests do; no timer is
    // started then). Throws EngineException when the engine has already been started or run.
    virtual void run();
    // Starts the timer thread (game modes 1 and 2) and the engine thread, then returns at once.
    // Requires search parameters (EngineException "No search position set" otherwise) and an
    // engine held by a std::shared_ptr; without settings the defaults are used. Throws
    // EngineException when started twice. Caller's thread.
    virtual void startEngine();
    // false is the stop request: the search ends at its next node (during the first depth it
    // finishes that depth first). Any thread, any time after construction; nothing sets it back.
    virtual void setRunning(bool running);
    // Stores a copy of the settings for the search. Configure before startEngine.
    virtual void setEngineSettings(const EngineSettings& settings);
    // Stores a copy of the position and the side to move (-1 White, 1 Black) for the search.
    virtual void setEngineSearchParameters(const game::board::Board& board, int colorToMove);
    // Calls depthFinished with result on every listener in registration order, under the engine's
    // lock. Engine thread.
    virtual void processDepthFinished(std::shared_ptr<const EngineResult> result);
    // The stop flag: true until a stop is requested.
    virtual bool isRunning() const;
    // The stored settings; null until setEngineSettings.
    virtual std::shared_ptr<const EngineSettings> getEngineSettings() const;
    // The final result; null until the search has ended (and for a search that failed).
    virtual std::shared_ptr<const EngineResult> getEngineResult() const;
    // The display name of the engine kind (the name of an engine player).
    virtual std::string getEngineName() const = 0;
    // The search itself, on the engine thread: position and side to move (-1 White, 1 Black);
    // returns the final result (never null).
    virtual std::shared_ptr<const EngineResult> engineSelectNextMove(const game::board::Board& board,
                                                                     int colorToMove) = 0;
    // Appends the listener (unless that same object is already registered), under the engine's
    // lock. The engine keeps it alive until its final notification has been sent, then drops it.
    virtual void addEngineListener(std::shared_ptr<EngineListener> listener);
    // Calls engineFinished with result (null: no result) on every listener in registration order,
    // under the engine's lock, then drops the listeners. Engine thread.
    void processEngineFinishedEvent(std::shared_ptr<const EngineResult> result);

    // Blocks until the engine thread has ended (result stored, last notification returned);
    // returns at once for an engine never started. Not from inside a listener of this engine.
    void waitForEnd();
    // The same for at most timeout; true when the engine thread has ended.
    bool waitForEnd(std::chrono::milliseconds timeout);
    // True once the search has ended and its notifications have been sent.
    bool isFinished() const;
    // Waits at most timeout for the search to end (its result known, before the final
    // notification); true when it has ended. The timer's wait.
    bool waitForSearchEnd(std::chrono::milliseconds timeout);

    // The time the timer of a search with these settings waits, in seconds: absent for game modes
    // other than 1 and 2 (no timer). Game mode 1: FIXED_TIME_PER_MOVE - TIME_HOLE; game mode 2:
    // FIXED_TIME_PER_MOVES_SECONDS / FIXED_TIME_PER_MOVES_MOVE_COUNT (whole seconds, truncated)
    // - TIME_HOLE. A move count of 0 or less is a time for the whole rest of the game, held in
    // FIXED_TIME_PER_MOVES_SECONDS: the move takes the share WHOLE_GAME_SHARE of it (not truncated)
    // - TIME_HOLE, so that a front-end that gives each search what is left never runs out.
    static std::optional<double> moveTimeSeconds(const EngineSettings& settings);
    // A move of a whole-game time takes this part of the time left (a fortieth).
    static constexpr double WHOLE_GAME_SHARE = 1.0 / 40;

protected:
    // A new engine: running, no settings, no position, no result, no listener.
    Engine();

    // The stop flag for the search's inner loop (a relaxed read is enough: it only ever goes from
    // true to false).
    const std::atomic<bool>& runningFlag() const noexcept { return running_; }
    // The stored settings, or the defaults when none were set (never null).
    std::shared_ptr<const EngineSettings> settingsOrDefaults() const;

private:
    void body();
    void markFinished();
    // Tells the timer that the search has ended and joins it (when there is one).
    void endTimer();

    std::atomic<bool> running_{true};
    std::atomic<bool> started_{false};
    // A computed move time of zero or less: the search stops once its first depth is reported.
    std::atomic<bool> stopAfterFirstDepth_{false};

    mutable std::mutex stateMutex_; // settings, position, result, finished flag
    std::condition_variable finishedChanged_;
    std::shared_ptr<const EngineSettings> engineSettings_;
    std::optional<game::board::Board> board_;
    int colorToMove_ = -1;
    std::shared_ptr<const EngineResult> engineResult_;
    bool finished_ = false;
    bool searchEnded_ = false;
    std::condition_variable searchEndedChanged_;
    std::thread timer_; // started and joined on the engine's behalf (see endTimer)

    // The engine's own lock: the listener list and the notifications. Re-entrant, so a listener
    // may read the engine or register another listener from inside its callback.
    std::recursive_mutex listenerMutex_;
    std::vector<std::shared_ptr<EngineListener>> listener_;
};

} // namespace pelworth::zandrell::engines
