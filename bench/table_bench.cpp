// Reading a 2000 x 100 table as CSV against the same table read as a data
// file: the same numbers, titles and rows, only the format differs.
// bench/table_speed.sh holds the target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "chart/document/csv_reader.h"
#include "chart/document/document.h"
#include "chart/document/reader.h"

namespace {

// Times two readers on equal input: one set of generated numbers is written out once as a titled
// data file and once as CSV, and each benchmark parses its own text from a temporary file into the
// global document. The sizes below drive both the generator and the check after each loop, so the
// two must change together.
constexpr int ROWS = 2000;
constexpr int COLUMNS = 100;

// The same table both ways: values such as "7.25", each row titled.
struct Tables {
    // This title takes the place of the CSV header's Row cell, ahead of the COLUMNS titles, so
    // both texts hold one title more than there are number columns.
    std::string data_file = "TITLEG:Row\n";
    std::string csv = "Row";

    Tables()
    {
        for (int c = 0; c < COLUMNS; ++c) {
            data_file += "TITLEG:Column " + std::to_string(c + 1) + "\n";
            csv += ",Column " + std::to_string(c + 1);
        }
        csv += "\n";
        unsigned seed = 1;
        for (int r = 0; r < ROWS; ++r) {
            std::string values;
            for (int c = 0; c < COLUMNS; ++c) {
                // Unsigned arithmetic wraps by definition, and the fixed seed makes each run time
                // the same table.
                seed = seed * 1103515245u + 12345u;
                // The low bits of such a generator repeat after short periods, so the upper ones
                // are used; v is 0 to 9999, and 725 is written as 7.25.
                unsigned v = (seed >> 16) % 10000;
                if (c > 0) values += ',';
                values += std::to_string(v / 100) + "." + std::to_string(v % 100);
            }
            const std::string title = "Row " + std::to_string(r + 1);
            data_file += values + ":" + title + "\n";
            csv += title + "," + values + "\n";
        }
    }
};

const Tables& tables()
{
    // Built on the first call and then shared; callers fetch it before their loops, which keeps
    // the string building out of the timing.
    static const Tables t;
    return t;
}

FILE* file_with(const std::string& text)
{
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    return f;
}

void check_read(benchmark::State& state)
{
    if (doc.table.nrows != ROWS || doc.table.ncols != COLUMNS)
        state.SkipWithError("table not read whole");
}

void BM_table_2000x100_as_data_file(benchmark::State& state)
{
    FILE* f = file_with(tables().data_file);
    GivenValues given;
    for (auto _ : state) {
        // The write or the previous pass left the position at the end of the file, and the reset
        // drops the rows already read.
        std::rewind(f);
        reset_document();
        parse_data_file(f, given);
        benchmark::DoNotOptimize(doc.table.rows[ROWS - 1]);
    }
    check_read(state);
    std::fclose(f);
}
BENCHMARK(BM_table_2000x100_as_data_file)->Unit(benchmark::kMillisecond);

void BM_table_2000x100_as_csv(benchmark::State& state)
{
    FILE* f = file_with(tables().csv);
    for (auto _ : state) {
        std::rewind(f);
        reset_document();
        TableReading reading = parse_table_file(f, FORMAT_CSV);
        benchmark::DoNotOptimize(reading.read);
        benchmark::DoNotOptimize(doc.table.rows[ROWS - 1]);
    }
    check_read(state);
    std::fclose(f);
}
BENCHMARK(BM_table_2000x100_as_csv)->Unit(benchmark::kMillisecond);

}  // namespace
