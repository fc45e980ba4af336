// layoutdc: prints a .flr file as the text form that layoutc compiles.
//
//   layoutdc [--class <id>] <layout.flr> [<output.flt>]
//
// The class is that of the container the layout is loaded into (32 unless given); it
// decides whether inline child containers carry their own child records. A file that
// does not read as whole records, or has bytes after them, is refused with exit code 1.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "LayoutText.h"
#include "kit/QuelmStreamMemory.h"

int main(int argc, char** argv)
{
    int loadClassID = layouttext::kDefaultLoadClassID;
    int arg = 1;
    if (argc > 2 && std::string(argv[1]) == "--class") {
        loadClassID = std::atoi(argv[2]);
        arg = 3;
    }
    if (argc - arg < 1 || argc - arg > 2) {
        std::cerr << "usage: layoutdc [--class <id>] <layout.flr> [<output.flt>]\n";
        return 2;
    }
    const char* input = argv[arg];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input << ": cannot be read\n";
        return 1;
    }
    std::ostringstream data;
    data << in.rdbuf();
    const std::string bytes = data.str();

    QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
    QkLayout layout;
    if (QkReadLayout(&stream, loadClassID, &layout) != 0) {
        std::cerr << input << ": not a whole layout (short record, lying count or nesting too deep)\n";
        return 1;
    }
    const LONG end = stream.Tell();
    if (end != static_cast<LONG>(bytes.size())) {
        std::cerr << input << ": " << bytes.size() - static_cast<size_t>(end) << " bytes after the last record\n";
        return 1;
    }
    const std::string text = layouttext::Print(layout, loadClassID);
    if (argc - arg == 2) {
        std::ofstream out(argv[arg + 1], std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            std::cerr << argv[arg + 1] << ": cannot be written\n";
            return 1;
        }
    } else {
        std::cout << text;
    }
    return 0;
}
