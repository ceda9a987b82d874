#pragma once
// SecurityException: an operation refused for reasons of access.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(SecurityException, BaseException);

} // namespace pelworth::lib::exceptions
