#pragma once
// PelSettingsException: a settings file could not be read or written; the message names the underlying error
// kind.

#include "lib/exceptions/PelException.h"

namespace pelworth::lib::controller {

PEL_EXCEPTION_KIND(PelSettingsException, pelworth::lib::exceptions::PelException);

} // namespace pelworth::lib::controller
