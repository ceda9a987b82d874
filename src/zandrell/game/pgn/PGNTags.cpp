/*
 * Moves a tag's value into the member matching its name, so a tag given twice keeps the later
 * value.
 */
#include "zandrell/game/pgn/PGNTags.h"

#include <utility>

namespace pelworth::zandrell::game::pgn {

bool PGNTags::set(const std::string& name, std::string value) {
    if (name == "Event") {
        event = std::move(value);
    } else if (name == "Site") {
        site = std::move(value);
    } else if (name == "Date") {
        date = std::move(value);
    } else if (name == "Round") {
        round = std::move(value);
    } else if (name == "White") {
        white = std::move(value);
    } else if (name == "Black") {
        black = std::move(value);
    } else {
        // FEN ends here too: it has no member, so a caller must handle it separately.
        return false;
    }
    return true;
}

} // namespace pelworth::zandrell::game::pgn
