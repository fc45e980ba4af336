// Reading a generated world of about 10 MB: separators with materials, transforms,
// coordinates and indexed face sets. Reports the bytes parsed per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "kit/QuelmStreamMemory.h"
#include "vrml/QvAtom.h"
#include "vrml/QvGroup.h"
#include "vrml/QvNode.h"
#include "vrml/QvParser.h"
#include "vrml/QvReader.h"

namespace {

// A deterministic world: each block is a separator holding a material, a transform,
// a grid of coordinates and the faces over it.
std::string GenerateWorld(size_t targetBytes)
{
    std::string text = "#VRML V1.0 ascii\n# generated\n";
    unsigned seed = 12345;
    auto next = [&]() {
        // Unsigned arithmetic wraps modulo 2^32, so with the fixed seed the sequence repeats
        // exactly on every run. The low eight bits are dropped because they cycle quickly in such
        // a generator; the result lies in 0..65535.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    // Shared by the calls of real, each of which copies it into a string before returning, so
    // several calls in one expression do not overwrite one another.
    char number[64];
    auto real = [&](double scale) {
        // Centres the draw on zero: at scale 100, a draw of 49152 gives 16384 * 100 / 32768,
        // printed as 50.0000.
        std::snprintf(number, sizeof number, "%.4f", (static_cast<int>(next()) - 32768) * scale / 32768.0);
        return std::string(number);
    };
    int block = 0;
    // The size is tested only between blocks, so the text ends on a closed separator and may
    // overshoot the target by part of a block.
    while (text.size() < targetBytes) {
        text += "DEF Block" + std::to_string(block++) + " Separator {\n";
        text += "  Material { diffuseColor " + real(1) + " " + real(1) + " " + real(1) +
                " specularColor 0.2 0.2 0.2 shininess 0.5 }\n";
        text += "  Transform { translation " + real(100) + " " + real(100) + " " + real(100) +
                " rotation 0 1 0 " + real(3.14) + " scaleFactor 1 1 1 }\n";
        const int side = 12;
        text += "  Coordinate3 { point [\n";
        for (int y = 0; y < side; ++y) {
            text += "    ";
            for (int x = 0; x < side; ++x)
                text += std::to_string(x) + " " + std::to_string(y) + " " + real(2) + ", ";
            text += "\n";
        }
        text += "  ] }\n  IndexedFaceSet { coordIndex [\n";
        for (int y = 0; y + 1 < side; ++y) {
            text += "    ";
            for (int x = 0; x + 1 < side; ++x) {
                // Points are numbered row by row: x = 2, y = 1 gives i = 14 and the face 14, 15,
                // 27, 26, with -1 ending it.
                int i = y * side + x;
                text += std::to_string(i) + ", " + std::to_string(i + 1) + ", " + std::to_string(i + side + 1) + ", " +
                        std::to_string(i + side) + ", -1, ";
            }
            text += "\n";
        }
        text += "  ] }\n}\n";
    }
    return text;
}

void BM_ReadWorld(benchmark::State& state)
{
    const std::string world = GenerateWorld(10u << 20);
    QuelmStreamMemory stream(world.data(), static_cast<UINT>(world.size()));
    for (auto _ : state) {
        // The stream outlives the iterations, and the previous read has moved its position.
        stream.Seek(0, 0);
        QvParser::init();
        QvReader reader;
        reader.setStream(&stream);
        QvGroup* root = new QvGroup;
        bool ok = QvParser::read(&reader, root);
        benchmark::DoNotOptimize(ok);
        if (!ok || root->getNumChildren() == 0)
            state.SkipWithError("the generated world did not read");
        // Freeing the tree and the tables happens inside the timed loop, so the reported rate
        // includes it.
        delete root;
        QvAtomEntry::freeAll();
        QvNode::freeNameDictionary();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(world.size()));
    // The size of one world is enough here, since the flag multiplies by the iterations and
    // divides by the time.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(world.size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ReadWorld)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
