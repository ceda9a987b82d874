#pragma once
// PelException: any failure of the application framework.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(PelException, BaseException);

} // namespace pelworth::lib::exceptions
