// Fuzz target for the table reader: any bytes as a CSV table (the first byte
// picks TSV when odd, so both separators' rules are reached). A table that
// was read is drawn's settings worked out, written, and must read back as
// the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chart/document/csv_reader.h"
#include "chart/document/csv_writer.h"
#include "chart/document/document.h"
#include "chart/render/settle.h"
#include "fuzz/fuzz_file.h"

namespace {

bool read_table(const uint8_t* data, size_t size, TableFormat format)
{
    FILE* f = open_fuzz_input(data, size);
    if (f == nullptr)
        return false;
    bool read = parse_table_file(f, format).read;
    std::fclose(f);
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TableFormat format = size > 0 && (data[0] & 1) ? FORMAT_TSV : FORMAT_CSV;
    reset_document();
    if (!read_table(data, size, format))
        return 0;
    const float m = MISSING_VALUE;
    settle_chart(GivenValues{m, m, m, m, m, m});
    std::string written, again;
    format_table(written, format);
    reset_document();
    if (!read_table(reinterpret_cast<const uint8_t*>(written.data()), written.size(), format))
        std::abort();                    // what the writer writes, the reader reads
    format_table(again, format);
    if (again != written)
        std::abort();
    return 0;
}
