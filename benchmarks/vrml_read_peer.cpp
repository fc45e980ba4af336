// Reading the generated 2,000-separator world (43 MB) next to Coin3D's reader: each read in a
// process of its own, the rounds alternating between the readers, medians over the rounds
// of the seconds a read takes, the megabytes it reads a second and its peak resident set.
//   coin_file     Coin3D: SoDB::readAll over the file (SoInput::openFile)
//   vok_file      the parser over the file, read through the buffered file stream
//   vok_memory    the parser over the caller's bytes, not copied (the bytes are read from
//                 the file first; the seconds are the parse's, the peak counts the bytes)
//
//   bench_vrml_read_peer [--rounds N]
// VOK_BENCH_WORLD names a world to read instead (make_bench_world 2000 OUT.wrl).
#include "benchmarks/vrml_roads.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmStreamMemory.h"
#include "win32/testing.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

enum Road { CoinFile, VokFile, VokMemory };
const char* const kRoadNames[] = { "coin_file", "vok_file", "vok_memory" };

struct Read {
    double seconds = -1;
    long peakKiB = -1;
};

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One read by the road, in this process.
Read ReadByRoad(Road road, const std::string& file)
{
    Read r;
    bool ok = false;
    switch (road) {
    case CoinFile: {
        SoDB::init();
        const double start = Now();
        SoInput in;
        if (in.openFile(file.c_str())) {
            SoSeparator* root = SoDB::readAll(&in);
            ok = root != nullptr && root->getNumChildren() > 0;
            r.seconds = Now() - start;
            if (root) {
                root->ref();
                root->unref();
            }
        }
        break;
    }
    case VokFile: {
        char windowsName[4096] = {};
        Win32WindowsPathOf(file.c_str(), windowsName, sizeof windowsName);
        const double start = Now();
        QuelmStreamFile stream(QUELM_STREAM_FILE);
        ok = stream.Open(windowsName, 0, 0) && vrmlroads::Parse(stream);
        r.seconds = Now() - start;
        break;
    }
    case VokMemory: {
        const std::vector<char> bytes = vrmlroads::WholeFile(file);
        const double start = Now();
        QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()), QuelmStreamMemory::Borrow);
        ok = vrmlroads::Parse(stream);
        r.seconds = Now() - start;
        break;
    }
    }
    if (!ok)
        return Read {};
    r.peakKiB = vrmlroads::StatusKiB("VmHWM");
    return r;
}

// The read in a child process, so that each peak is its own.
Read ReadApart(Road road, const std::string& file)
{
    Read r;
    if (!vrmlroads::InChildProcess([&] { return ReadByRoad(road, file); }, r))
        return Read {};
    return r;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N]\n", argv[0]);
            return 2;
        }
    }
    const std::string file = vrmlroads::WorldFile();
    const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    std::vector<double> seconds[3], peaks[3];
    for (int round = 0; round < rounds; ++round)
        for (Road road : { CoinFile, VokFile, VokMemory }) {
            const Read r = ReadApart(road, file);
            if (r.seconds < 0 || r.peakKiB < 0) {
                std::fprintf(stderr, "%s: the world did not read\n", kRoadNames[road]);
                return 1;
            }
            seconds[road].push_back(r.seconds);
            peaks[road].push_back(static_cast<double>(r.peakKiB) * 1024.0 / 1e6);
        }
    std::printf("world: %s, %.1f MB; rounds: %d (medians)\n", file.c_str(), megabytes, rounds);
    std::printf("%-11s %9s %9s %9s %14s\n", "road", "seconds", "MB/s", "peak MB", "rate vs Coin3D");
    const double coinRate = megabytes / Median(seconds[CoinFile]);
    for (Road road : { CoinFile, VokFile, VokMemory }) {
        const double s = Median(seconds[road]), rate = megabytes / s;
        std::printf("%-11s %9.3f %9.1f %9.1f %13.2fx\n", kRoadNames[road], s, rate, Median(peaks[road]), rate / coinRate);
    }
    return 0;
}
