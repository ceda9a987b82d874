#pragma once
// ParseException: a text that does not match the pattern it is read by (dates).

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(ParseException, BaseException);

} // namespace pelworth::lib::exceptions
