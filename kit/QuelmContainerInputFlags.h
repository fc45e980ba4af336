// Process-wide flags of the container message procedure, shared with its input parts.
#pragma once

#include <windows.h>

class QuelmContainer;

namespace quelm_input {

// Set by WM_ACTIVATEAPP; a press or release clears it.
int& ActivationFlag();
// Set by a double click; the release that follows does nothing.
int& DoubleClickFlag();
// Default processing of a container window by its window type.
LRESULT DefaultProcessing(QuelmContainer* container, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quelm_input
