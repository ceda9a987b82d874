#pragma once
// SAXException: malformed XML text.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(SAXException, BaseException);

} // namespace pelworth::lib::exceptions
