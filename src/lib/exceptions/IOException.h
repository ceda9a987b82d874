#pragma once
// IOException: an input/output failure: a file that is missing, unreadable or unwritable, a stream that
// failed.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(IOException, BaseException);

} // namespace pelworth::lib::exceptions
