// Reading data files: a table of up to 2000 rows by 100 columns, and how the
// time grows with the number of rows and of columns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "chart/document/document.h"
#include "chart/document/reader.h"

namespace {

// A data file of rows x cols numbers such as "7.25", each row titled; every
// data line is short enough for the reader.
std::string make_table(int rows, int cols)
{
    std::string text = "PARMS:V\nTITLE:Benchmark\nTITLEC:Rows\nTITLEV:Values\nTITLEG:Columns\n";
    for (int c = 0; c < cols; ++c)
        text += "TITLEG:Column " + std::to_string(c + 1) + "\n";
    unsigned seed = 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            seed = seed * 1103515245u + 12345u;
            unsigned v = (seed >> 16) % 100;
            if (c > 0)
                text += ',';
            text += std::to_string(v / 10) + "." + std::to_string(v % 10);
        }
        text += ":Row " + std::to_string(r + 1) + "\n";
    }
    text += "DATATYPE:GRC\nYSCALE:ON\n";
    return text;
}

FILE* file_with(const std::string& text)
{
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    return f;
}

void read_table(benchmark::State& state, int rows, int cols)
{
    const std::string text = make_table(rows, cols);
    FILE* f = file_with(text);
    GivenValues given;
    for (auto _ : state) {
        std::rewind(f);
        reset_document();
        parse_data_file(f, given);
        benchmark::DoNotOptimize(doc.table.rows[rows - 1]);
    }
    if (doc.table.nrows != rows || doc.table.ncols != cols)
        state.SkipWithError("table not read whole");
    std::fclose(f);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["cells"] = static_cast<double>(rows) * cols;
}

void BM_read_2000_rows_by_100_columns(benchmark::State& state) { read_table(state, 2000, 100); }
BENCHMARK(BM_read_2000_rows_by_100_columns)->Unit(benchmark::kMillisecond);

void BM_read_rows(benchmark::State& state)
{
    read_table(state, static_cast<int>(state.range(0)), 100);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_read_rows)->RangeMultiplier(2)->Range(125, 2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_read_columns(benchmark::State& state)
{
    read_table(state, 2000, static_cast<int>(state.range(0)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_read_columns)->DenseRange(20, 100, 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
