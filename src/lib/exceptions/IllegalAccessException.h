#pragma once
// IllegalAccessException: a settings member could not be read or written.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(IllegalAccessException, BaseException);

} // namespace pelworth::lib::exceptions
