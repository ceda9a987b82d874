#pragma once
// PGNTags: the tag values of one game that the PGN reader keeps and the writer writes. A plain
// value; it knows nothing of game controllers.
//
// The writer writes Date (today's date when it is absent or empty), White and Black, and fixed
// Site and Round texts; Event, Site and Round are kept by the reader only.

#include <optional>
#include <string>

namespace pelworth::zandrell::game::pgn {

class PGNTags {
public:
    // Event, Site, Date and Round: absent until a tag gives them.
    std::optional<std::string> event;
    std::optional<std::string> site;
    std::optional<std::string> date;
    std::optional<std::string> round;
    // The players' names; a game without a White or Black tag has these.
    std::string white = "Undef White";
    std::string black = "Undef Black";

    // Stores a tag read from PGN text by its name, letter case counting: Event, Site, Date, Round,
    // White and Black. Returns false, storing nothing, for any other name.
    bool set(const std::string& name, std::string value);
};

} // namespace pelworth::zandrell::game::pgn
