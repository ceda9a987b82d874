#pragma once
// InterruptedException: a wait that was interrupted before its end.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(InterruptedException, BaseException);

} // namespace pelworth::lib::exceptions
