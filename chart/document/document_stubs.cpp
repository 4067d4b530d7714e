// Placeholders for the reader and writer until they are built; removed with them.
#include "chart/document/reader.h"
#include "chart/document/writer.h"

void read_data_file(FILE*) {}
int write_data_file(const char*) { return 0; }
