// Throughput of the kit's core data paths: string handles, downloads appended into a
// huge-memory stream, and line reading.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kit/DynArray.h"
#include "kit/QuelmStreamHugeMemory.h"

namespace {

// Adds n strings into a fresh array and removes them again.
void BM_StringHandlesAddRemove(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Allocated before the loop so that the timing covers the string array and not this vector.
    std::vector<int> handles(static_cast<size_t>(n));
    // Called once, before the first add, and paired with DeleteHandleArray after the loop, so
    // neither is timed.
    InitializeHandleArray();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            handles[static_cast<size_t>(i)] = AddStringToArray("Separator");
        // Each handle added in this iteration is removed again; otherwise the array would grow by
        // n strings an iteration and later ones would measure a larger array.
        for (int handle : handles)
            RemoveStringFromArray(handle);
    }
    DeleteHandleArray();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StringHandlesAddRemove)->Arg(1000)->Arg(20000);

// A browser delivering a world in 8 KB blocks.
void BM_HugeMemoryAppend(benchmark::State& state)
{
    const size_t total = static_cast<size_t>(state.range(0));
    std::string block(8192, 'v');
    for (auto _ : state) {
        // Built inside the loop, so an iteration starts with a new stream and its construction and
        // destruction are timed too.
        QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, 32000);
        // Whole blocks are written until the total is reached: 1 << 20 bytes take 128 blocks and 8
        // << 20 take 1024.
        for (size_t written = 0; written < total; written += block.size())
            stream.StreamOut(block.data(), static_cast<UINT>(block.size()));
        benchmark::DoNotOptimize(stream.pGetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_HugeMemoryAppend)->Arg(1 << 20)->Arg(8 << 20);

void BM_HugeMemoryGets(benchmark::State& state)
{
    std::string text;
    // The line has 50 characters, so the text stops at 20972 lines, or 1048600 bytes, the first
    // whole line past 1 MB.
    while (text.size() < (1u << 20))
        text += "    Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n";
    QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, static_cast<DWORD>(text.size() + 1));
    stream.StreamOut(text.data(), static_cast<UINT>(text.size()));
    char line[256];
    for (auto _ : state) {
        // The previous iteration read until Gets gave nothing more; without the rewind later
        // iterations would have no lines to read.
        stream.Seek(0, QUELM_SEEK_SET);
        while (stream.Gets(line, 250))
            benchmark::DoNotOptimize(line);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_HugeMemoryGets);

}  // namespace

BENCHMARK_MAIN();
