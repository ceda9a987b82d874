#pragma once
// NumberFormatException: a text that is not a number of the kind asked for.

#include "lib/exceptions/IllegalArgumentException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(NumberFormatException, IllegalArgumentException);

} // namespace pelworth::lib::exceptions
