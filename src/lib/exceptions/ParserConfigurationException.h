#pragma once
// ParserConfigurationException: the XML parser could not be set up.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(ParserConfigurationException, BaseException);

} // namespace pelworth::lib::exceptions
