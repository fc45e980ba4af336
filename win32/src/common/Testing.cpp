/*
 * Returns every registered area of the layer to its starting state.
 */
#include "win32/testing.h"

#include "Reset.h"

void Win32TestReset()
{
    win32::RunResetHooks();
}
