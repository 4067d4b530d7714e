// Fuzz target for the data file reader: any bytes as a data file. An error
// in the file comes back as the reader's message, so one run reads many
// files; the document is reset between them.
#include <cstdint>
#include <cstdio>
#include <string>

#include "chart/document/document.h"
#include "chart/document/reader.h"
#include "chart/document/writer.h"
#include "chart/render/settle.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset_document();
    FILE* f = open_fuzz_input(data, size);
    if (f == nullptr)
        return 0;
    GivenValues given;
    if (parse_data_file(f, given) == nullptr) {
        settle_chart(given);
        std::string text;
        format_data_file(text);          // what was read can be formatted
    }
    std::fclose(f);
    return 0;
}
