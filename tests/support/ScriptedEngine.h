#pragma once
// A scripted engine for the tests of everything that runs an engine: the engine thread, the game
// controller, the xboard loop and the desktop. A script says what its searches do and records what
// they saw; every engine made from one script shares it. It needs the engine contract and the rules
// only; the tests above game control register it as an engine kind with
// support/ScriptedEngineKind.h.
//
// A search, unless the script gives it a function of its own: fails if asked to; otherwise makes
// its depth reports, waits if the script holds it, and answers. Its answer is the move scripted for
// its number (searches count from 1), else the script's move for every search, else no move if
// asked for none, else the first legal move; every result lists the legal moves of the position in
// generation order, scored 100, 99, ... at the depth reached, and its stats read "Search depth: n".
//
// A held search waits until release() (which lets one search go) or a stop request; with
// waitForMove, a search without a scripted move waits until it gets one or is stopped. A waiting
// search looks at the stop flag every few milliseconds and gives up after a guard of a minute, so
// that a broken test fails instead of hanging; no test relies on that time.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineResult.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/board/BoardTools.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/move/MoveInput.h"

namespace pelworth::tests {

class ScriptedEngine;

// What one search saw, in the order the searches started.
struct ScriptedSearch {
    int colorToMove = 0;
    // The engine's settings when the search started, and when it ended (absent while it runs).
    zandrell::engines::EngineSettings settings;
    std::optional<zandrell::engines::EngineSettings> settingsAtEnd;
};

class EngineScript {
public:
    using Search = std::function<std::shared_ptr<const zandrell::engines::EngineResult>(ScriptedEngine&)>;

    // --- What the searches do: set before they start (hold at any time) ---

    // Depth reports before the answer.
    int depthReports = 0;
    // The answer of every search without a move of its own.
    std::optional<zandrell::game::move::MoveInput> selected;
    // The searches answer without a move (unless one is scripted for them).
    bool noMove = false;
    // The searches throw instead of answering.
    bool fail = false;
    // A search without a move of its own waits until it gets one or is stopped.
    bool waitForMove = false;
    // A search waits (after its depth reports) until release() or a stop request. Read once per
    // search, when it comes to the wait: a search already held stays held.
    std::atomic<bool> hold{false};
    // Replaces the whole search (the recording of the searches stays).
    Search search;

    // --- The test's side ---

    // The answer of the search with that number (1 for the first); wakes a search waiting for it.
    void setMove(int number, zandrell::game::move::MoveInput move) {
        std::lock_guard lock(mutex_);
        moves_.insert_or_assign(number, std::move(move));
        changed_.notify_all();
    }
    // The same in coordinates ("e2e4", "b7a8n").
    void setMove(int number, const std::string& coordinates) {
        const int32_t promotion =
            coordinates.size() > 4
                ? zandrell::game::board::BoardTools::getPieceCodeByDescription(coordinates.substr(4))
                : 0;
        setMove(number, zandrell::game::move::MoveInput(coordinates.substr(0, 2), coordinates.substr(2, 2),
                                                        promotion));
    }
    // Lets one held search go (the next one holds again); a release before any search is held lets
    // the next one go.
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Blocks until a search waits (at most a guard time); true when one does.
    bool waitUntilHeld() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return waiting_ > 0; });
    }
    // Blocks until at least n searches have started (at most the limit); true when they have.
    bool waitStarted(int n, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return started_ >= n; });
    }
    int started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }
    // Searches that returned or threw.
    int ended() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    std::vector<ScriptedSearch> searches() const {
        std::lock_guard lock(mutex_);
        return searches_;
    }
    // Forgets the scripted moves and the searches (for a new game in the same test); no search may
    // be running.
    void reset() {
        std::lock_guard lock(mutex_);
        moves_.clear();
        searches_.clear();
        started_ = 0;
        ended_ = 0;
        released_ = false;
    }

private:
    friend class ScriptedEngine;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, zandrell::game::move::MoveInput> moves_;
    std::vector<ScriptedSearch> searches_;
    int started_ = 0;
    int ended_ = 0;
    int waiting_ = 0;
    bool released_ = false;
};

class ScriptedEngine : public zandrell::engines::Engine {
public:
    explicit ScriptedEngine(std::shared_ptr<EngineScript> script) : script_(std::move(script)) {}
    // An engine whose search is the function.
    explicit ScriptedEngine(EngineScript::Search search) : script_(std::make_shared<EngineScript>()) {
        script_->search = std::move(search);
    }

    std::string getEngineName() const override { return "Scripted Engine"; }

    std::shared_ptr<const zandrell::engines::EngineResult>
    engineSelectNextMove(const zandrell::game::board::Board& board, int colorToMove) override {
        EngineScript& script = *script_;
        const int number = begin(colorToMove);
        const Ending ending{*this, number};
        if (script.search) {
            return script.search(*this);
        }
        if (script.fail) {
            throw std::runtime_error("scripted search failure");
        }
        const std::vector<zandrell::game::move::MoveInput> legal =
            zandrell::game::chess::Chess::getLegalMoves(board, colorToMove);
        for (int depth = 1; depth <= script.depthReports; ++depth) {
            processDepthFinished(result(number, legal, depth));
        }
        wait(number);
        return result(number, legal, script.depthReports);
    }

    const std::shared_ptr<EngineScript>& script() const { return script_; }

private:
    // Records the start of a search; returns its number.
    int begin(int colorToMove) {
        std::lock_guard lock(script_->mutex_);
        script_->searches_.push_back({colorToMove, *settingsOrDefaults(), std::nullopt});
        const int number = ++script_->started_;
        script_->changed_.notify_all();
        return number;
    }
    // Records the end of the search however it ends.
    struct Ending {
        ScriptedEngine& engine;
        int number;
        ~Ending() {
            EngineScript& script = *engine.script_;
            std::lock_guard lock(script.mutex_);
            // A reset since the start forgot this search.
            if (number <= static_cast<int>(script.searches_.size())) {
                script.searches_[static_cast<std::size_t>(number - 1)].settingsAtEnd =
                    *engine.settingsOrDefaults();
            }
            ++script.ended_;
            script.changed_.notify_all();
        }
    };

    void wait(int number) {
        EngineScript& script = *script_;
        std::unique_lock lock(script.mutex_);
        const bool held = script.hold;
        const auto mayGo = [&] {
            return (!held || script.released_) && (!script.waitForMove || script.moves_.count(number) != 0);
        };
        if (mayGo()) {
            if (held) {
                script.released_ = false;
            }
            return;
        }
        ++script.waiting_;
        script.changed_.notify_all();
        // A stop request does not wake the wait: look at it every few milliseconds.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!mayGo() && isRunning() && std::chrono::steady_clock::now() < guard) {
            script.changed_.wait_for(lock, std::chrono::milliseconds(5));
        }
        if (held) {
            script.released_ = false;
        }
        --script.waiting_;
    }

    // The result at that depth: the legal moves scored, and the search's answer.
    std::shared_ptr<const zandrell::engines::EngineResult>
    result(int number, const std::vector<zandrell::game::move::MoveInput>& legal, int depth) const {
        std::vector<zandrell::game::move::MoveInput> scored = legal;
        for (std::size_t i = 0; i < scored.size(); ++i) {
            scored[i].setScore(static_cast<int32_t>(100 - static_cast<int>(i)));
            scored[i].setScoreDepth(depth);
        }
        std::optional<zandrell::game::move::MoveInput> selected;
        {
            std::lock_guard lock(script_->mutex_);
            if (const auto own = script_->moves_.find(number); own != script_->moves_.end()) {
                selected = own->second;
            } else if (script_->selected) {
                selected = script_->selected;
            } else if (!script_->noMove && !scored.empty()) {
                selected = scored.front();
            }
        }
        std::string stats = "Search depth: ";
        stats += std::to_string(depth);
        stats += '\n';
        return std::make_shared<zandrell::engines::EngineResult>(std::move(selected), std::move(scored),
                                                                 std::move(stats));
    }

    std::shared_ptr<EngineScript> script_;
};

} // namespace pelworth::tests
