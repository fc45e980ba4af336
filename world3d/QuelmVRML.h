// The entry points that frame the library's VRML use.
#pragma once

#include "kit/QkExport.h"

// Records the VRML data directory (at most 255 characters); returns 1.
QK_EXPORT_C int InitVRML(const char* dataDirectory);
// Ends the root load context and its queue; harmless when called again. Returns 1.
QK_EXPORT_C int UnInitVRML();
