#pragma once
// GameState: the verdict of the end-of-game rules on one position, as one integer code. Both check
// codes are 1 (a check does not tell who gives it); the game goes on while gameOpen() holds.

namespace pelworth::zandrell::game::game {

class GameState {
public:
    static constexpr int STATE_GAME_OPEN = 0;
    static constexpr int STATE_WHITE_CHECKS = 1;
    static constexpr int STATE_BLACK_CHECKS = 1;
    static constexpr int STATE_WHITE_MATES = 10;
    static constexpr int STATE_BLACK_MATES = 11;
    static constexpr int STATE_REMIS_BY_STALE_MATE = 20;
    // Defined, but no rule produces it: there is no draw by insufficient material.
    static constexpr int STATE_REMIS_BY_MATERIAL = 21;
    static constexpr int STATE_REMIS_BY_THREE = 22;
    static constexpr int STATE_REMIS_BY_FIFTY = 23;

    // State 0, the game is open.
    GameState() = default;
    // The given code, stored as it is (no check against the table above).
    explicit GameState(int state) : state_(state) {}
    virtual ~GameState() = default;
    GameState(const GameState&) = default;
    GameState& operator=(const GameState&) = default;

    // True for 10: White has mated.
    virtual bool whiteMates() const;
    // Replaces the code.
    virtual void setState(int state);
    // True for 22: drawn by threefold repetition.
    virtual bool remisByThree() const;
    // True for 20: drawn by stalemate.
    virtual bool remisByStaleMate() const;
    // True for 21 (never produced).
    virtual bool remisByMaterial() const;
    // True for 23: drawn by the fifty-move rule.
    virtual bool remisByFifty() const;
    // True for 1: the side to move is in check (and not mated).
    virtual bool isCheck() const;
    // The code.
    virtual int getState() const;
    // True for 0 and 1: the game goes on.
    virtual bool gameOpen() const;
    // True for 11: Black has mated.
    virtual bool blackMates() const;

private:
    int state_ = STATE_GAME_OPEN;
};

} // namespace pelworth::zandrell::game::game
