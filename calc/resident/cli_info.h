// The calculator's --help and --version, answered before anything else.
#pragma once

#include "platform/cli/info_option.h"

// Its --help text and the name its --version line shows. A "--help" or
// "--version" argument can never be part of a calculation (it is a syntax
// error wherever it stands), so answering it takes no calculation's meaning.
extern const ProgramInfo corbisal_info;
