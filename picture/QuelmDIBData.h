// The counted record of a DIB picture. The palette and the device bitmap made from it
// belong to whoever took them, so releasing the record frees only the packed DIB.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"

struct QK_EXPORT QuelmDIBData {
    HGLOBAL hDIB = nullptr;
    HPALETTE hPalette = nullptr;
    HBITMAP hBitmap = nullptr;
    // Used only when there is no packed DIB.
    WORD wWidth = 0;
    WORD wHeight = 0;
    WORD wStride = 0;
    WORD wUseCount = 1;
};

// A new record with a use count of 1.
QuelmDIBData* NewDIBData();
// One use less; at none the packed DIB and the record are freed. Always NULL.
QuelmDIBData* ReleaseDIBData(QuelmDIBData* data);
