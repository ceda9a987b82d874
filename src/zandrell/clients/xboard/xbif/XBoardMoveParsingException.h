#pragma once
// XBoardMoveParsingException: a line from the interface that cannot be read as a coordinate move
// ("e2", "e7e8x"). Outside the game side's exception family; it carries a message only.

#include <string>
#include <string_view>

#include "lib/exceptions/BaseException.h"

namespace pelworth::zandrell::clients::xboard::xbif {

class XBoardMoveParsingException : public pelworth::lib::exceptions::BaseException {
public:
    // The message as given; there is no cause.
    explicit XBoardMoveParsingException(std::string message) : BaseException(std::move(message)) {}

    std::string_view kind() const noexcept override { return "XBoardMoveParsingException"; }
};

} // namespace pelworth::zandrell::clients::xboard::xbif
