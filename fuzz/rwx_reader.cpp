// RWX text models through the renderer's reader. Textures are looked for in a folder that
// does not exist (an unmapped drive), so the fuzzer measures the reader and reads no file.
#include "render3d/Node.h"
#include "render3d/RwxReader.h"
#include "render3d/World.h"

#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    render3d::World& world = render3d::World::Get();
    render3d::RwxReader reader(world, "Q:\\vok-fuzz\\");
    std::string error;
    (void)reader.Read(std::span<const uint8_t>(data, size), error);
    render3d::World::Reset();
    return 0;
}
