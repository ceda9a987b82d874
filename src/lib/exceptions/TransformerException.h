#pragma once
// TransformerException: an XML document could not be written.

#include "lib/exceptions/BaseException.h"

namespace pelworth::lib::exceptions {

PEL_EXCEPTION_KIND(TransformerException, BaseException);

} // namespace pelworth::lib::exceptions
