// A layout streamed into the plug-in: its data, kept as the local file its URL names, opens
// a 2D frame in the place of the instance's frame; a world follows in the new frame.
#include "PluginStreamFuzz.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path file = pluginfuzz::Folder() / "page.flr";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static const std::string url = pluginfuzz::FileURLOf(file);
    pluginfuzz::Run(data, size, url, "#VRML V1.0 ascii\nSeparator { Cube {} }\n");
    return 0;
}
