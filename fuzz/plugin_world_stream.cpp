// A world streamed into the plug-in: a 3D frame opens and reads it from the memory stream;
// the inline data it asks for never comes.
#include "PluginStreamFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pluginfuzz::Run(data, size, "http://host/world/page.wrl");
    return 0;
}
