#pragma once
// A scripted engine for the game control tests: registered as an engine kind, it answers with
// the legal moves of the position (in generation order, scored by their index) or with a move the
// test chose, can report a number of depths, can hold its search until the test releases it (or a
// stop request comes), and can fail. Every engine made from one Script shares that script.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "zandrell/engines/Engine.h"
#include "zandrell/engines/EngineResult.h"
#include "zandrell/engines/EngineSettings.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/chess/Chess.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/player/EngineRegistry.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerTools.h"

namespace pelworth::zandrell::game::testsupport {

struct Script {
    // Depth reports before the final result.
    int depthReports = 0;
    // The selected move of every result; absent: the first legal move.
    std::optional<move::MoveInput> selected;
    // The search throws instead of answering.
    bool failSearch = false;
    // The search waits (after its depth reports) until release() or a stop request.
    bool hold = false;

    std::atomic<int> searchesStarted{0};

    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    // Blocks until a search is held (at most a generous guard time); true when one is.
    bool waitUntilHeld() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return holding > 0; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int holding = 0;
};

class ScriptedEngine : public engines::Engine {
public:
    explicit ScriptedEngine(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    std::string getEngineName() const override { return "Scripted Engine"; }

    std::shared_ptr<const engines::EngineResult> engineSelectNextMove(const board::Board& board,
                                                                      int colorToMove) override {
        ++script_->searchesStarted;
        if (script_->failSearch) {
            throw std::runtime_error("scripted search failure");
        }
        std::vector<move::MoveInput> moves = chess::Chess::getLegalMoves(board, colorToMove);
        for (int depth = 1; depth <= script_->depthReports; ++depth) {
            processDepthFinished(result(moves, depth));
        }
        if (script_->hold) {
            std::unique_lock lock(script_->mutex);
            ++script_->holding;
            script_->changed.notify_all();
            script_->changed.wait_for(lock, std::chrono::seconds(60),
                                      [&] { return script_->released || !isRunning(); });
            --script_->holding;
        }
        return result(moves, script_->depthReports);
    }

private:
    std::shared_ptr<const engines::EngineResult> result(const std::vector<move::MoveInput>& legal,
                                                        int depth) const {
        std::vector<move::MoveInput> scored = legal;
        for (std::size_t i = 0; i < scored.size(); ++i) {
            scored[i].setScore(static_cast<int32_t>(100 - i));
            scored[i].setScoreDepth(depth);
        }
        std::optional<move::MoveInput> selected = script_->selected;
        if (!selected && !scored.empty()) {
            selected = scored.front();
        }
        return std::make_shared<engines::EngineResult>(selected, scored,
                                                       "Search depth: " + std::to_string(depth) + "\n");
    }

    std::shared_ptr<Script> script_;
};

// Registers a scripted kind under the name and returns its script.
inline std::shared_ptr<Script> registerScriptedEngine(const std::string& name) {
    auto script = std::make_shared<Script>();
    player::EngineRegistry::registerKind(name, [script] { return std::make_shared<ScriptedEngine>(script); });
    return script;
}

// An engine player of that kind with default settings.
inline std::shared_ptr<player::PlayerEngine> enginePlayer(const std::string& name) {
    return player::PlayerTools::createPlayerEngine(name, std::make_shared<engines::EngineSettings>());
}

// An engine player of the built-in engine searching to a fixed depth, with a short capture
// extension so that no position costs long.
inline std::shared_ptr<player::PlayerEngine> zandrellPlayer(int depth, int quiescenceDepth = 3) {
    auto settings = std::make_shared<engines::EngineSettings>();
    settings->GAME_MODE = engines::EngineSettings::GAME_MODE_FIXED_DEPTH;
    settings->FIXED_DEPTH = depth;
    settings->MAX_QUIESCENCE_DEPTH = quiescenceDepth;
    return player::PlayerTools::createPlayerEngine(player::EngineRegistry::ZANDRELL_ENGINE, settings);
}

} // namespace pelworth::zandrell::game::testsupport
