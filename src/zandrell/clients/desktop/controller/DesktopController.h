#pragma once
// DesktopController: the single controller of the windowed application. init reads (on the first
// run writes) <home>/.zandrell/desktop-0.4.xml, sets up logging and resources, installs the
// uncaught-exception handler, builds and shows the main window and launches the default game. From
// then on it owns the current GameController and listens to it, and it is where the main window's
// commands (enter a move, move now, take back, new game, load, save) meet the game: the window and
// its dialogs call it, it drives the game and tells the window what to show through the Desktop's
// display operations.
//
// Threads. Everything but the three listener operations runs on the GUI thread. The listener
// operations come on the engine thread inside the game controller's lock; each only posts its whole
// work (window updates, reading the game state, starting the next search) as one task to the GUI
// thread, tagged with the game it belongs to, and returns. The tasks run in the order of the
// callbacks, also while a modal dialog is open. A task whose game has been replaced (new game,
// set-up game, loaded game) or whose position was taken back in the meantime does nothing. The
// controller's own fields are written on the GUI thread only.
//
// Searches are never started inside a listener call: in a game between engines the next search is
// started by the task that the finished search posted.

#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/controller/PelController.h"
#include "zandrell/clients/desktop/controller/DesktopSettings.h"
#include "zandrell/game/GameController.h"
#include "zandrell/game/GameControllerListener.h"
#include "zandrell/game/board/Board.h"
#include "zandrell/game/move/Move.h"
#include "zandrell/game/move/MoveInput.h"
#include "zandrell/game/player/PlayerEngine.h"
#include "zandrell/game/player/PlayerHuman.h"

namespace pelworth::zandrell::engines {
class EngineSettings;
}

namespace pelworth::zandrell::clients::desktop::gui {
class Desktop;
}

namespace pelworth::zandrell::clients::desktop::controller {

class DesktopExceptionHandler;
class DesktopTaskQueue;

class DesktopController : public lib::controller::PelController, public game::GameControllerListener {
public:
    using GameControllerPtr = std::unique_ptr<game::GameController>;
    // Makes the main window for init (the default makes a gui::Desktop).
    using DesktopFactory = std::function<std::unique_ptr<gui::Desktop>()>;
    // Ends the process with a status (see endApp).
    using ProcessEnd = std::function<void(int status)>;

    // --- Texts shown to the user ---
    static constexpr const char* GAME_SAVED = "Game saved.";
    static constexpr const char* SAVE_FAILED = "Save failed!";
    static constexpr const char* LOAD_FAILED = "Load failed!";
    // The two above are the first line of their message; the file and the reason follow, one line
    // each.
    // Shown when a search cannot be started, followed by a line break and the reason.
    static constexpr const char* ENGINE_START_FAILED = "The engine could not be started!";
    // Shown when a search ended without a move that could be entered.
    static constexpr const char* ENGINE_GAVE_NO_MOVE = "The engine did not deliver a move!";
    // The error dialog's title and the first part of its text.
    static constexpr const char* ERROR_DIALOG_TITLE = "Uncaught Exception!";
    static constexpr const char* UNCAUGHT_EXCEPTION = "Uncaught Exception catched!";
    // Where bug reports are collected (named in the error dialog).
    static constexpr const char* BUG_REPORT_ADDRESS = "https://zandrell.invalid/bugs";
    // Separates the two player names in the game header: three blanks, a hyphen, three blanks.
    static constexpr const char* HEADER_SEPARATOR = "   -   ";

    // The single controller, made at the first call (never destroyed). Call it first on the GUI
    // thread.
    static DesktopController& getInstance();
    // The settings file: <home>/.zandrell/desktop-0.4.xml (home as PelTools::getUserHomeFolder finds it).
    static std::filesystem::path desktopSettingsFile();

    // The start-up, on the main thread (the GUI thread), with the application object made; the
    // arguments are not looked at. Returns true when the window is shown and the default game is
    // launched; the event loop then runs the application. Returns false after a failed start-up
    // (settings, resources or logging): one line naming the file and the system's reason is then
    // on standard error (PelController::startUpFailureText), "Unexpected Exception, program halted
    // !" is logged at severe level and endApp(1) has run. Without a usable home folder it writes
    // that one line and nothing else. A settings file replaced by the defaults is reported on
    // standard error and logged as a warning before the defaults are written over it; a default engine that
    // cannot be created is reported to the user at once, as after a move. May run again (tests):
    // it starts over with the settings file and a new window.
    virtual bool init(const std::vector<std::string>& arguments);
    // Logs "Shutdown Zandrell." at information level, leaves the current game (its search is
    // stopped, nothing more reaches the window), then ends the process with the status: by default
    // the event loop ends and the program returns the status (0 on Quit and on closing the main
    // window). GUI thread.
    static void endApp(int status = 0);
    // Replaces how endApp ends the process (tests record the status instead); empty: the default.
    static void setProcessEnd(ProcessEnd processEnd);
    // Replaces how init makes the main window (tests); empty: a gui::Desktop.
    void setDesktopFactory(DesktopFactory factory);

    // --- Games ---

    // Makes the game current and starts it: the previous game's search is stopped and the
    // previous game leaves (nothing of it reaches the window any more); the window rebuilds its
    // frames (newGameStarted) and opens the board; when an engine is to move, its search starts
    // (computeNextMove). A PelResourcesException from the window is logged at severe level as
    // "Resources exception". Not null.
    virtual void launchNewGame(GameControllerPtr gameController);
    // A new game in the starting position, White to move, with the default players. Throws
    // PelResourcesException (the human player's name) and PelSettingsException (the engine
    // settings file cannot be written).
    virtual GameControllerPtr generateDefaultGameController();
    // The default engine player when DEFAULT_GAME_WHITE_ENGINE (DEFAULT_GAME_BLACK_ENGINE) is set,
    // else the default human player.
    virtual std::shared_ptr<game::player::Player> getDefaultWhitePlayer();
    virtual std::shared_ptr<game::player::Player> getDefaultBlackPlayer();
    // A human named with the translation of "Common.HumanPlayerName" ("Human player").
    virtual std::shared_ptr<game::player::PlayerHuman> getDefaultPlayerHuman();
    // An engine player of the kind DEFAULT_ENGINE_NAME with a fresh engine settings object read
    // from DEFAULT_ENGINE_SETTINGS (defaults written to it when it cannot be read). An unknown kind
    // gives a player whose searches cannot start (the user is told when one is asked for).
    virtual std::shared_ptr<game::player::PlayerEngine> getDefaultPlayerEngine();

    // --- Commands of the window ---

    // Enters a human move. Refused (illegal): only the window's enteredMoveRejected. Accepted with
    // the game open: an engine to move gets closeInterface, enteredMoveAcceptedEngineTurn,
    // engineIsComputing and its search; a human to move gets enteredMoveAcceptedHumanTurn and
    // openInterface. Accepted and the game over: enteredMoveAcceptedHumanTurn and the game-end
    // announcement. When the engine's search cannot start, the failure is logged at severe level,
    // the user is told and the board opens again.
    virtual void enterMove(const game::move::MoveInput& move);
    // Whether the move is a promotion in the current game; false after a failure (logged).
    virtual bool isPromotionMove(const game::move::MoveInput& move);
    // Closes the board (closeInterface) and starts a search for the side to move that enters its
    // move. When it cannot start: logged at severe level as "Unexpected error:", the user is told
    // and the board opens again.
    virtual void computeNextMove();
    // Asks the search in progress to answer now with its best move so far.
    virtual void engineMoveNow();
    // Takes back one half-move; a search in progress is stopped and its result dropped, reports of
    // the game posted before are dropped too; then the window's moveTakenBack and openInterface. A
    // failure of the take-back reaches the caller (nothing is changed then).
    virtual void takeBackMove();
    // Writes the current game as PGN to the file; the window shows "Game saved." or, on failure,
    // "Save failed!" with the file and the reason on the lines below.
    virtual void saveGame(const std::filesystem::path& file);
    // Reads every game of the PGN file and makes the first one current (its players as read; no
    // search starts: the board opens). A failure, or a file without a game, shows "Load failed!"
    // with the file and the reason on the lines below, and leaves the current game as it was.
    virtual void loadGame(const std::filesystem::path& file);

    // --- What the window shows ---

    // The PGN text of the current game; "" after a failure (logged).
    virtual std::string getPGN();
    // White's name + "   -   " + Black's name; "" when a name cannot be had (logged).
    virtual std::string getGameHeader();
    // The last move of the current game; throws GameException when there is none.
    virtual game::move::Move getLastMove();
    // A copy of the current position of the current game.
    virtual game::board::Board getCurrentBoard();
    // The current game (owned by the controller; replaced by launchNewGame and loadGame), or null
    // before the first launch.
    virtual game::GameController* getCurrentGameController() const;
    // The main window (owned by the controller), or null before init.
    virtual gui::Desktop* getDesktop() const;
    // The settings in use, or null before init. The object keeps its address for the controller's
    // life (setSettings copies into it).
    virtual DesktopSettings* getSettings() const;
    virtual void setSettings(const DesktopSettings& settings);
    // Fills the texts of every translatable widget at or below the component from the translations
    // (PelTranslationTools). Throws PelResourcesException.
    virtual void translateComponents(QObject* component);

    // The modal error dialog "Uncaught Exception!" over the last shown top-level window, with the
    // report request and the error's trace (errorReportText); text is not shown. GUI thread.
    virtual void showError(const std::string& text, std::exception_ptr error);
    // The error dialog's text: "Please enter a bug report at " + BUG_REPORT_ADDRESS + two blanks and
    // a line break, "with a short description and the error stack trace." and two line breaks, then
    // the error with its chain of causes, one per line.
    static std::string errorReportText(std::exception_ptr error);

    // Runs the task on the GUI thread after every task posted before it; returns at once. Any
    // thread, after init.
    void postToGui(std::function<void()> task);
    // The tasks posted and not yet begun (tests wait for 0). Any thread.
    std::size_t pendingTasks() const;

    // --- Listener operations: engine thread, inside the game controller's lock ---

    // Posts: the window's notifyComputeNextMoveFinished; then, the game open, the next search
    // (engine to move) or openInterface; the game over, openInterface and the announcement. A
    // result that is absent opens the board and tells the user.
    void computeNextMoveFinished(const std::optional<game::GameControllerResult>& result) override;
    // Posts the window's notifyComputeNextMoveDepthFinished.
    void computeNextMoveDepthFinished(const std::optional<game::GameControllerResult>& result) override;
    // The same as computeNextMoveDepthFinished.
    void computeNextLegalMovesFinished(const std::optional<game::GameControllerResult>& result) override;

protected:
    // Nothing set up (settings, window and game null) until init.
    DesktopController();

private:
    // Makes the settings object (read, or write the defaults and take them). A replaced file is
    // told on standard error and in the log, for which logging is set up from the defaults.
    void readSettings();
    // Tells the user, as engineStartFailed does, when an engine player of the new game cannot have
    // its engine; an engine to move has already been tried by the launch.
    void reportUnusableEngine();
    // A fresh engine settings object from DEFAULT_ENGINE_SETTINGS.
    std::shared_ptr<engines::EngineSettings> getDefaultEngineSettings();
    // Logs and announces the end of the current game (nothing for an open game).
    void announceGameEnd();
    // Makes the game current: the old one's search stopped, the listener moved, the tag changed;
    // the old controller is destroyed after the switch.
    void replaceGame(GameControllerPtr gameController);
    // Leaves the current game (stops its search, stops listening; later tasks are dropped).
    void leaveGame();
    // A new tag: every task posted before is dropped.
    void advanceEpoch();
    // The tag of the game whose notification is running on this thread, or none when it is not the
    // current game. Engine thread.
    std::optional<std::uint64_t> epochOfNotifier() const;
    // Posts work for the current game; it runs only if the game is still current then.
    void postForGame(std::uint64_t epoch, std::function<void()> work);
    // The severe log line, the user told, the board opened: a search could not start.
    void engineStartFailed(std::exception_ptr error);
    // Work of the listener operations, on the GUI thread.
    void finishedOnGui(const std::optional<game::GameControllerResult>& result);
    void depthFinishedOnGui(const std::optional<game::GameControllerResult>& result);
    void showMessage(const std::string& text);

    std::unique_ptr<DesktopSettings> settings_;
    GameControllerPtr currentGameController_;
    std::unique_ptr<gui::Desktop> desktop_;
    DesktopFactory desktopFactory_;
    DesktopTaskQueue* taskQueue_ = nullptr; // never destroyed: posts may come until the process ends
    std::shared_ptr<DesktopExceptionHandler> exceptionHandler_;

    // The game the engine-thread callbacks are compared with, and the tag of the tasks that may
    // still run. Written on the GUI thread under the mutex; read by the callbacks under it.
    mutable std::mutex epochMutex_;
    const game::GameController* callbackGame_ = nullptr;
    std::uint64_t epoch_ = 0;
};

} // namespace pelworth::zandrell::clients::desktop::controller
