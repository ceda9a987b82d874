#include "zandrell/engines/Engine.h"

#include <cstdlib>
#include <map>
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

// The engine threads of the process. Each is joined once it has ended: by the next start of an
// engine thread, or at process exit, when every search still running is asked to stop and given a
// time to send its last notifications, then joined. The object is never destroyed: a search thread
// may reach it at any moment, also during exit.
class LiveSearches {
public:
    static LiveSearches& instance() {
        static LiveSearches* searches = new LiveSearches();
        return *searches;
    }

    // Starts body on a new engine thread of engine; std::system_error when it cannot.
    template <typename Body> void start(Engine* engine, Body body) {
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(mutex_);
            if (!atExitRegistered_) {
                atExitRegistered_ = std::atexit(&LiveSearches::stopAllAtExit) == 0;
            }
            ended.swap(ended_);
            // under the lock, so that the thread's end finds it in the list
            live_.emplace(engine, std::thread(std::move(body)));
        }
        joinAll(ended);
    }

    // The engine thread of engine has done its work (called on that thread, as its last step
    // with the engine): it waits in the ended list to be joined.
    void ended(Engine* engine) {
        std::lock_guard lock(mutex_);
        const auto it = live_.find(engine);
        if (it != live_.end()) {
            ended_.push_back(std::move(it->second));
            live_.erase(it);
        }
        changed_.notify_all();
    }

private:
    static void stopAllAtExit() { instance().stopAll(std::chrono::seconds(10)); }

    static void joinAll(std::vector<std::thread>& threads) {
        for (std::thread& t : threads) {
            if (t.get_id() == std::this_thread::get_id()) {
                t.detach(); // the exit runs on this very thread, which ends with the process
            } else {
                t.join();
            }
        }
    }

    void stopAll(std::chrono::milliseconds patience) {
        std::vector<std::thread> ended;
        std::vector<std::thread> stuck;
        {
            std::unique_lock lock(mutex_);
            for (auto& [engine, thread] : live_) {
                engine->setRunning(false);
            }
            // an exit from inside a search's own thread cannot wait for that search
            changed_.wait_for(lock, patience, [this] {
                return live_.empty() || (live_.size() == 1 && live_.begin()->first == currentEngine);
            });
            for (auto& [engine, thread] : live_) {
                if (engine != currentEngine) {
                    log().severe("A search did not end in time at exit; it ends with the process");
                }
                stuck.push_back(std::move(thread));
            }
            live_.clear();
            ended.swap(ended_);
        }
        joinAll(ended);
        for (std::thread& t : stuck) {
            t.detach(); // still working (or the exit's own thread): joining would never return
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Engine*, std::thread> live_;
    std::vector<std::thread> ended_;
    bool atExitRegistered_ = false;
};

} // namespace

Engine::Engine() = default;

Engine::~Engine() {
    endTimer(); // a timer is left only when the engine thread never ran
}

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

void Engine::endTimer() {
    {
        std::lock_guard lock(stateMutex_);
        searchEnded_ = true;
    }
    searchEndedChanged_.notify_all();
    if (!timer_.joinable()) {
        return;
    }
    if (timer_.get_id() == std::this_thread::get_id()) {
        timer_.detach(); // the timer's own last reference to the engine: it ends right after
    } else {
        timer_.join();
    }
}

bool Engine::waitForSearchEnd(std::chrono::milliseconds timeout) {
    std::unique_lock lock(stateMutex_);
    return searchEndedChanged_.wait_for(lock, timeout, [this] { return searchEnded_; });
}

void Engine::startEngine() {
    std::shared_ptr<Engine> self = weak_from_this().lock();
    if (!self) {
        throw EngineException("An engine must be held by a std::shared_ptr to be started");
    }
    {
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
                timer_ = EngineTimer(self, *seconds).start();
            } else {
                stopAfterFirstDepth_.store(true);
            }
        }
        LiveSearches::instance().start(this, [self] {
            currentEngine = self.get();
            self->body();
            self->markFinished();
            currentEngine = nullptr;
            LiveSearches::instance().ended(self.get());
        });
    } catch (const std::system_error&) {
        setRunning(false);
        endTimer();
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
        std::lock_guard lock(stateMutex_);
        engineResult_ = result;
    } catch (...) {
        log().severe("Unexpected error in the search, no result", std::current_exception());
        result = nullptr;
    }
    endTimer();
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
        const int32_t count = settings.FIXED_TIME_PER_MOVES_MOVE_COUNT;
        if (count <= 0) {
            return static_cast<double>(settings.FIXED_TIME_PER_MOVES_SECONDS) * WHOLE_GAME_SHARE -
                   settings.TIME_HOLE;
        }
        return static_cast<double>(settings.FIXED_TIME_PER_MOVES_SECONDS / count) - settings.TIME_HOLE;
    }
    return std::nullopt;
}

} // namespace pelworth::zandrell::engines
