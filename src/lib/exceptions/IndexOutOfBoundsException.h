#pragma once
// IndexOutOfBoundsException: an index or length outside its range.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(IndexOutOfBoundsException, BaseException);

} // namespace pelworth::lib::exceptions
