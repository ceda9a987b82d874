#pragma once
// NullPointerException: an absent value where one is required.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(NullPointerException, BaseException);

} // namespace pelworth::lib::exceptions
