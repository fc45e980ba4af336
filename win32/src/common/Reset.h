// Each area of the layer registers how to return to its starting state; the test
// interface's Win32TestReset runs them all.
#pragma once

namespace win32 {

using ResetFunction = void (*)();

// Registers at static-initialisation time: static ResetHook hook(&MyReset);
struct ResetHook {
    explicit ResetHook(ResetFunction f);
};

void RunResetHooks();

}  // namespace win32
