// The printer byte stream of a 4096 x 4096 picture in each layout, built in
// memory and thrown away: the cost of turning the bitmap into bands.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "printer/layouts.h"

namespace {

void layout_bench(benchmark::State& state)
{
    const size_t side = 4096;
    std::vector<uint8_t> bits(side / 8 * side);
    std::mt19937 random(1);
    for (uint8_t& b : bits) b = uint8_t(random());
    const MspPicture picture{side, side / 8, bits.data()};
    PrintSettings settings;
    settings.rotate_8dot = state.range(0) == 1;
    settings.rotate_24dot = state.range(0) == 2;
    size_t total = 0;
    for (auto _ : state) {
        PrinterStream stream;
        stream.sink = [&total](const uint8_t* bytes, size_t n) {
            benchmark::DoNotOptimize(bytes);
            total += n;
            return true;
        };
        send_picture(settings, picture, stream);
        flush_stream(stream);
    }
    state.SetBytesProcessed(int64_t(total));
}

}  // namespace

// 0 upright, 1 turned in 8-dot bands, 2 turned in 24-dot bands.
BENCHMARK(layout_bench)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
