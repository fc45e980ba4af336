#include "Reset.h"

#include <vector>

namespace win32 {

static std::vector<ResetFunction>& Hooks()
{
    static std::vector<ResetFunction> hooks;
    return hooks;
}

ResetHook::ResetHook(ResetFunction f)
{
    Hooks().push_back(f);
}

void RunResetHooks()
{
    // Later areas (GDI, menus) lean on earlier ones (windows), so undo in reverse order.
    auto& hooks = Hooks();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        (*it)();
}

}  // namespace win32
