// The chart program's --help and --version, answered before anything else.
#pragma once

#include "platform/cli/info_option.h"

// Its --help text and the name its --version line shows.
extern const ProgramInfo peltrane_info;
