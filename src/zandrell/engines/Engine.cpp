/*
 * Runs one search per engine object, on a detached thread through startEngine or on the caller's
 * own thread through run. Both claim started_ first, then body copies the position, searches,
 * stores the result and notifies the listeners, and markFinished releases whoever sits in
 * waitForEnd. Stopping is cooperative: the timer, a caller, or LiveSearches at process exit clears
 * running_, and the search reads it. stateMutex_ guards position, settings, result and finished_,
 * while listenerMutex_ guards the listener list and is held during callbacks.
 */
#include "zandrell/engines/Engine.h"

#include <cstdlib>
#include <set>
#include <system_error>
#include <thread>

#include "lib/logging/Logger.h"
#include "zandrell/engines/EngineException.h"
#include "zandrell/engines/EngineTimer.h"

namespace pelworth::zandrell::engines {

using pelworth::lib::logging::Logger;

namespace {

Logger& log() {
    static Logger& logger = Logger::getLogger("pelworth.zandrell.engines.Engine");
    return logger;
}

// The engine whose thread this is (null on other threads).
thread_local const Engine* currentEngine = nullptr;

// The searches whose engine thread is running. At process exit they are asked to stop and given a
// short time to send their last notifications, so that no search is still working while the
// process takes down its static objects. The object is never destroyed: a search thread may reach
// it at any moment, also during exit.
class LiveSearches {
public:
    static LiveSearches& instance() {
        static LiveSearches* searches = new LiveSearches();
        return *searches;
    }

    void add(Engine* engine) {
        std::lock_guard lock(mutex_);
        if (!atExitRegistered_) {
            // A failed registration leaves the flag false, so the next engine to start tries
            // again.
            atExitRegistered_ = std::atexit(&LiveSearches::stopAllAtExit) == 0;
        }
        live_.insert(engine);
    }

    void remove(Engine* engine) {
        std::lock_guard lock(mutex_);
        live_.erase(engine);
        changed_.notify_all();
    }

private:
    static void stopAllAtExit() { instance().stopAll(std::chrono::seconds(2)); }

    void stopAll(std::chrono::milliseconds patience) {
        // The lock keeps engines from leaving live_ during the loop. wait_for then gives the mutex
        // up while it sleeps, which lets search threads get into remove() and wake it.
        std::unique_lock lock(mutex_);
        for (Engine* engine : live_) {
            engine->setRunning(false);
        }
        // an exit from inside a search's own thread cannot wait for that search
        changed_.wait_for(lock, patience, [this] {
            // Example: if a listener on engine A's thread calls exit while A and B are live, the
            // wait ends as soon as A alone is left.
            return live_.empty() || (live_.size() == 1 && *live_.begin() == currentEngine);
        });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    // Raw pointers stay valid here because an engine thread removes its engine while it still
    // holds its own shared_ptr.
    std::set<Engine*> live_;
    bool atExitRegistered_ = false;
};

} // namespace

Engine::Engine() = default;

Engine::~Engine() = default;

// Unlike startEngine, this does not check the position first: without one, body logs the error and
// the listeners get a null result. The search is not entered in LiveSearches either, so process
// exit does not ask it to stop.
void Engine::run() {
    bool expected = false;
    if (!started_.compare_exchange_strong(expected, true)) {
        throw EngineException("Engine allready started");
    }
    body();
    markFinished();
}

void Engine::startEngine() {
    std::shared_ptr<Engine> self = weak_from_this().lock();
    if (!self) {
        throw EngineException("An engine must be held by a std::shared_ptr to be started");
    }
    {
        // The position is checked before started_ is claimed, so an engine refused here can still
        // be given a position and started.
        std::lock_guard lock(stateMutex_);
        if (!board_) {
            throw EngineException("No search position set");
        }
    }
    bool expected = false;
    if (!started_.compare_exchange_strong(expected, true)) {
        throw EngineException("Engine allready started");
    }
    try {
        if (const std::optional<double> seconds = moveTimeSeconds(*settingsOrDefaults())) {
            if (*seconds > 0) {
                EngineTimer(self, *seconds).start();
            } else {
                // A timer would have nothing to wait for. Example: 0 seconds per move less a
                // TIME_HOLE of 0.1 gives -0.1, and processDepthFinished then requests the stop
                // after the first report.
                stopAfterFirstDepth_.store(true);
            }
        }
        // Must come before the thread starts: a very short search could otherwise call remove()
        // first, and the later add() would leave a pointer in the set that nobody takes out.
        LiveSearches::instance().add(this);
        try {
            // The captured self keeps the engine alive while the thread runs, even if the caller
            // drops its pointer at once.
            std::thread([self] {
                currentEngine = self.get();
                self->body();
                LiveSearches::instance().remove(self.get());
                self->markFinished();
                currentEngine = nullptr;
            }).detach();
        } catch (...) {
            LiveSearches::instance().remove(this);
            throw;
        }
    } catch (const std::system_error&) {
        // started_ is already set, so without markFinished a caller in waitForEnd would block for
        // good. This also covers a timer thread that could not be started.
        setRunning(false);
        markFinished();
        throw EngineException("Unable to start the engine thread", std::current_exception());
    }
}

void Engine::body() {
    std::shared_ptr<const EngineResult> result;
    try {
        std::optional<game::board::Board> board;
        int color = -1;
        {
            // The search works on copies, so the lock is not held while it runs.
            std::lock_guard lock(stateMutex_);
            board = board_;
            color = colorToMove_;
        }
        if (!board) {
            throw EngineException("No search position set");
        }
        result = engineSelectNextMove(*board, color);
        if (!result) {
            throw EngineException("The search ended without a result");
        }
        // The lock ends with the try block, before the listeners are called. stateMutex_ is not
        // recursive, so a listener calling getEngineResult would otherwise lock up.
        std::lock_guard lock(stateMutex_);
        engineResult_ = result;
    } catch (...) {
        log().severe("Unexpected error in the search, no result", std::current_exception());
        result = nullptr;
    }
    processEngineFinishedEvent(result);
}

void Engine::markFinished() {
    // finished_ changes under the mutex the waiters use for their check, so no wake-up can be lost
    // between check and sleep.
    std::lock_guard lock(stateMutex_);
    finished_ = true;
    finishedChanged_.notify_all();
}

void Engine::setRunning(bool running) {
    // A request with true is ignored, which keeps the flag one-way.
    if (!running) {
        running_.store(false);
    }
}

bool Engine::isRunning() const {
    return running_.load();
}

void Engine::setEngineSettings(const EngineSettings& settings) {
    // Cloned before locking, so the lock covers no more than the pointer change.
    std::shared_ptr<const EngineSettings> copy = settings.clone();
    std::lock_guard lock(stateMutex_);
    engineSettings_ = std::move(copy);
}

std::shared_ptr<const EngineSettings> Engine::getEngineSettings() const {
    std::lock_guard lock(stateMutex_);
    return engineSettings_;
}

std::shared_ptr<const EngineSettings> Engine::settingsOrDefaults() const {
    std::shared_ptr<const EngineSettings> settings = getEngineSettings();
    return settings ? settings : std::make_shared<const EngineSettings>();
}

void Engine::setEngineSearchParameters(const game::board::Board& board, int colorToMove) {
    std::lock_guard lock(stateMutex_);
    board_ = board.clone();
    colorToMove_ = colorToMove;
}

std::shared_ptr<const EngineResult> Engine::getEngineResult() const {
    std::lock_guard lock(stateMutex_);
    return engineResult_;
}

void Engine::addEngineListener(std::shared_ptr<EngineListener> listener) {
    if (!listener) {
        return;
    }
    std::lock_guard lock(listenerMutex_);
    for (const auto& registered : listener_) {
        if (registered == listener) {
            return;
        }
    }
    if (listener_.capacity() == 0) {
        listener_.reserve(5);
    }
    listener_.push_back(std::move(listener));
}

void Engine::processDepthFinished(std::shared_ptr<const EngineResult> result) {
    {
        std::lock_guard lock(listenerMutex_);
        // Iterates over a copy because a callback may register another listener and so reallocate
        // listener_. The newcomer is first called at the next report.
        const std::vector<std::shared_ptr<EngineListener>> listeners = listener_;
        for (const auto& listener : listeners) {
            try {
                listener->depthFinished(result);
            } catch (...) {
                log().severe("A listener failed on a depth report", std::current_exception());
            }
        }
    }
    // Checked after the listeners have returned, so the first depth is reported before the stop
    // takes effect.
    if (stopAfterFirstDepth_.load()) {
        setRunning(false);
    }
}

void Engine::processEngineFinishedEvent(std::shared_ptr<const EngineResult> result) {
    std::lock_guard lock(listenerMutex_);
    // Taking the list out drops the engine's references when this method returns. A listener
    // registered during these callbacks lands in the emptied list and does not get this call.
    const std::vector<std::shared_ptr<EngineListener>> listeners = std::move(listener_);
    listener_.clear();
    for (const auto& listener : listeners) {
        try {
            listener->engineFinished(result);
        } catch (...) {
            log().severe("A listener failed on the final result", std::current_exception());
        }
    }
}

void Engine::waitForEnd() {
    if (!started_.load()) {
        return;
    }
    std::unique_lock lock(stateMutex_);
    finishedChanged_.wait(lock, [this] { return finished_; });
}

bool Engine::waitForEnd(std::chrono::milliseconds timeout) {
    // An engine that was not started counts as ended here, although isFinished returns false for
    // it.
    if (!started_.load()) {
        return true;
    }
    std::unique_lock lock(stateMutex_);
    return finishedChanged_.wait_for(lock, timeout, [this] { return finished_; });
}

bool Engine::isFinished() const {
    std::lock_guard lock(stateMutex_);
    return finished_;
}

std::optional<double> Engine::moveTimeSeconds(const EngineSettings& settings) {
    if (settings.GAME_MODE == EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVE) {
        return static_cast<double>(settings.FIXED_TIME_PER_MOVE) - settings.TIME_HOLE;
    }
    if (settings.GAME_MODE == EngineSettings::GAME_MODE_FIXED_TIME_PER_MOVES) {
        const int32_t count =
            settings.FIXED_TIME_PER_MOVES_MOVE_COUNT > 0 ? settings.FIXED_TIME_PER_MOVES_MOVE_COUNT : 40;
        // The division is done in integers before the cast. With the defaults, 300 / 40 gives 7,
        // and less 0.1 that is 6.9 seconds; 30 seconds for 40 moves gives 0 and thus -0.1, which
        // startEngine treats as no time.
        return static_cast<double>(settings.FIXED_TIME_PER_MOVES_SECONDS / count) - settings.TIME_HOLE;
    }
    return std::nullopt;
}

} // namespace pelworth::zandrell::engines
