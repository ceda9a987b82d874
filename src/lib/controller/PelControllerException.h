#pragma once
// PelControllerException: the front-end controller could not be set up (logging, resources).

#include "lib/exceptions/PelException.h"

namespace pelworth::lib::controller {

PEL_EXCEPTION_KIND(PelControllerException, pelworth::lib::exceptions::PelException);

} // namespace pelworth::lib::controller
