#include "kit/QuelmLibrary.h"

namespace {

HINSTANCE g_kitModule = nullptr;
HINSTANCE g_worldModule = nullptr;

// The module of the library's resource table. That table registers itself from a static
// initialiser of its own, which may run after the attach routine: the handle is looked
// up again until it is known.
HINSTANCE LookUpKitModule()
{
    if (!g_kitModule)
        g_kitModule = g_worldModule = GetModuleHandleA("VOK.dll");
    return g_kitModule;
}

}  // namespace

HINSTANCE QkGetKitModule() { return LookUpKitModule(); }
void QkSetKitModule(HINSTANCE module) { g_kitModule = module; }
HINSTANCE QkGetWorldModule()
{
    LookUpKitModule();
    return g_worldModule;
}
