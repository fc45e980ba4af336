// layoutc: compiles the text form of a layout into a .flr file through the kit's
// record writer.
//
//   layoutc <layout.flt> <output.flr>
//
// Bad input is refused with "file:line: reason" and exit code 1; the output is then
// not written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "LayoutText.h"
#include "kit/QuelmStreamHugeMemory.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: layoutc <layout.flt> <output.flr>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    QkLayout layout;
    int loadClassID = 0;
    std::string error;
    if (!layouttext::Parse(text.str(), &layout, &loadClassID, &error)) {
        std::cerr << argv[1] << ":" << error << "\n";
        return 1;
    }
    QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, 4096);
    if (QkWriteLayout(&stream, loadClassID, &layout) != 0) {
        std::cerr << argv[1] << ": the records could not be written\n";
        return 1;
    }
    const std::string bytes(stream.pGetData(), static_cast<size_t>(stream.lGetStreamSize()));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
