#pragma once
// EngineSettings: the settings of one search, stored as a settings file in <home>/.zandrell/:
// the game mode (0 fixed depth, 1 fixed time per move, 2 fixed time for a number of moves) with
// its depth and times, and the capture extension's depth limit. Each key is a public member with
// its description in the member of the same name ending _DOC. A plain value: copies are
// independent.

#include <cstdint>
#include <memory>
#include <string>

#include "lib/controller/PelSettings.h"

namespace pelworth::zandrell::engines {

class EngineSettings : public lib::controller::PelSettings {
public:
    static constexpr int32_t GAME_MODE_FIXED_DEPTH = 0;
    static constexpr int32_t GAME_MODE_FIXED_TIME_PER_MOVE = 1;
    static constexpr int32_t GAME_MODE_FIXED_TIME_PER_MOVES = 2;

    // Every key at its default; no file is touched.
    EngineSettings();
    // The defaults, then the file fileName in <home>/.zandrell/: with reset the defaults are first
    // written to it (a failure of that write propagates); then the file is read. A file that cannot
    // be read is, without reset, kept as <fileName>.bak and replaced by one with the defaults, which
    // the object keeps (PelSettingsException when that write fails too), and the warning naming
    // both files goes to standard error and the log; with reset the failure is dropped and the
    // object keeps the values it has.
    EngineSettings(const std::string& fileName, bool reset);
    // The same with reset false.
    explicit EngineSettings(const std::string& fileName);
    EngineSettings(const EngineSettings&) = default;
    EngineSettings& operator=(const EngineSettings&) = default;
    ~EngineSettings() override = default;

    // A new object with the same values in every member.
    virtual std::unique_ptr<EngineSettings> clone() const { return std::make_unique<EngineSettings>(*this); }

    // The file a file name stands for: <home>/.zandrell/<fileName>.
    static std::string settingsPath(const std::string& fileName);

    int32_t GAME_MODE = GAME_MODE_FIXED_TIME_PER_MOVES;
    std::string GAME_MODE_DOC = "Game Mode";
    int32_t FIXED_DEPTH = 6;
    std::string FIXED_DEPTH_DOC = "Fixd search depth (Game Mode 0)";
    // seconds
    int32_t FIXED_TIME_PER_MOVE = 10;
    std::string FIXED_TIME_PER_MOVE_DOC = "Fixed time per move (Game Mode 1)";
    // seconds
    int32_t FIXED_TIME_PER_MOVES_SECONDS = 300;
    std::string FIXED_TIME_PER_MOVES_SECONDS_DOC = "Time for N Moves (Game Mode 2)";
    int32_t FIXED_TIME_PER_MOVES_MOVE_COUNT = 40;
    std::string FIXED_TIME_PER_MOVES_MOVE_COUNT_DOC = "Moves to do in N Seconds (Game Mode 2)";
    // seconds
    double TIME_HOLE = 0.1;
    std::string TIME_HOLE_DOC = "Time in Seconds to decrease from calculated move time";
    // kept in the settings file only
    int32_t MAX_DEPTH = 30;
    std::string MAX_DEPTH_DOC = "Maximal depth";
    int32_t MAX_QUIESCENCE_DEPTH = 10;
    std::string MAX_QUIESCENCE_DEPTH_DOC = "Maximal quiescence search depth";

private:
    void declareSettings();
};

} // namespace pelworth::zandrell::engines
