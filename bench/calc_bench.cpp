// Parse and evaluate speed of the calculator (target: under 5 us for the
// help text's example calculation), and the number text format alone.
#include "calc/expr/error_report.h"
#include "calc/expr/expression_parser.h"
#include "calc/expr/number_text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Times one whole calculation per iteration: a shared helper copies the text, parses it into a
// fresh parser, evaluates the tree from its root and disposes of the parser, so copying and
// cleanup count in the measured time. Three benchmarks feed it different calculations, and a
// fourth times format_number alone on one fixed value.
constexpr const char* example = "2pow3.6+exp(lfact(5))/2.8+cos(3.3-2*ln4)";

void parse_and_evaluate(benchmark::State& state, const char* calculation)
{
    error_hook = calculator_error_hook;
    char text[128];
    for (auto _ : state) {
        // Each pass starts from a fresh copy, because parse is handed a writable buffer; a
        // calculation may have at most 127 characters to fit.
        std::strcpy(text, calculation);
        ExpressionParser parser;
        parse(parser, text);
        benchmark::DoNotOptimize(evaluate(parser.root));
        dispose(parser);
    }
}

void BM_ParseEvaluateExample(benchmark::State& state)
{
    const auto start = std::chrono::steady_clock::now();
    parse_and_evaluate(state, example);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    // The short runs that choose the count of iterations are not judged.
    if (state.iterations() >= 1000 && us >= 5)
        std::fprintf(stderr, "MISSED: the help text's example calculation takes %.2f us (target under 5 us)\n", us);
}
BENCHMARK(BM_ParseEvaluateExample);

void BM_ParseEvaluateCommandLineExample(benchmark::State& state)
{
    parse_and_evaluate(state, "3+4*5.76-sin(4)");
}
BENCHMARK(BM_ParseEvaluateCommandLineExample);

void BM_ParseEvaluateStatistics(benchmark::State& state)
{
    parse_and_evaluate(state, "3.84PX1+2.228PT10+PN1.96");
}
BENCHMARK(BM_ParseEvaluateStatistics);

void BM_FormatNumber(benchmark::State& state)
{
    char text[NUMBER_TEXT_SIZE];
    double value = 55.8469882;
    for (auto _ : state) {
        format_number(value, text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatNumber);

} // namespace
