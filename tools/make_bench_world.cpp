// make_bench_world: writes a generated benchmark world (see BenchWorld.h).
//   make_bench_world SEPARATORS OUT.wrl
// 400 separators make the 8.6 MB world, 2000 the 43 MB one.

#include "tools/BenchWorld.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Builds the world text in one buffer, header first, then separator by separator, and writes the
// buffer out whenever it reaches 1 MiB, so a large world is not held whole. The footer joins the
// last separator's text. Bad arguments exit with 2, file errors with 1.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_bench_world SEPARATORS OUT.wrl\n"
                             "400 separators make the 8.6 MB world, 2000 the 43 MB one.\n");
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    const long separators = std::strtol(argv[1], &end, 10);
    // An empty argument also leaves *end at zero, hence its own test; "12x" stops at x. Zero must
    // be refused because the header is only written from inside the loop.
    if (!*argv[1] || *end || errno || separators < 1 || separators > 100000) {
        std::fprintf(stderr, "make_bench_world: separators must be a number from 1 to 100000 (got %s)\n", argv[1]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "make_bench_world: cannot write %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    std::string text = benchworld::Header(static_cast<int>(separators));
    bool ok = true;
    for (long i = 0; i < separators && ok; ++i) {
        benchworld::AppendSeparator(static_cast<int>(i), text);
        if (text.size() >= (1 << 20) || i + 1 == separators) {
            if (i + 1 == separators)
                text += benchworld::Footer();
            ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
            text.clear();
        }
    }
    // fclose comes first so the file is closed even after a failed write; it can also report
    // buffered data that did not reach the disk.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "make_bench_world: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
