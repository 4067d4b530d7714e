// Fuzz target for the data file reader: any bytes as a data file. Errors in
// the file come back through the reader's error hook as an exception, so one
// run reads many files; the document is reset between them.
#include <cstdint>
#include <cstdio>
#include <string>

#include "chart/document/document.h"
#include "chart/document/reader.h"
#include "chart/document/writer.h"

namespace {

struct ReaderError {};

void throw_reader_error(const char*) { throw ReaderError{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reader_error_hook = throw_reader_error;
    reset_document();
    static uint8_t empty[1];
    FILE* f = fmemopen(const_cast<uint8_t*>(size ? data : empty), size, "rb");
    if (f == nullptr)
        return 0;
    try {
        GivenValues given;
        parse_data_file(f, given);
        settle_chart(given);
        std::string text;
        format_data_file(text);          // what was read can be formatted
    } catch (const ReaderError&) {
    }
    std::fclose(f);
    return 0;
}
