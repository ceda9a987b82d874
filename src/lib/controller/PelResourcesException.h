#pragma once
// PelResourcesException: a translation or GUI resource file is missing or unreadable.

#include "lib/exceptions/PelException.h"

namespace pelworth::lib::controller {

PEL_EXCEPTION_KIND(PelResourcesException, pelworth::lib::exceptions::PelException);

} // namespace pelworth::lib::controller
