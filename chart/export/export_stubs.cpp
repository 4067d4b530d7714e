// Placeholder for the screen saver until it is built; removed with it.
#include "chart/export/save_msp.h"

int16_t save_msp(const char*) { return 0; }
