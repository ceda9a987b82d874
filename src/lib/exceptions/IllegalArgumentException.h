#pragma once
// IllegalArgumentException: an argument outside what an operation accepts.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(IllegalArgumentException, BaseException);

} // namespace pelworth::lib::exceptions
