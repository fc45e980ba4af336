// Icons and cursors: reading .ico/.cur bytes, the standard ones we draw ourselves, and drawing
// an icon through its AND and XOR masks.
#pragma once

#include "win32/gdi.h"

#include <cstddef>
#include <cstdint>

namespace win32 {

// An icon (or cursor, for .cur bytes) from the image of an .ico/.cur file that best fits 32x32,
// scaled to 32x32 as LoadIconA and ExtractIconA give them; NULL when the bytes are not a well-formed file. The caller owns it (DestroyIcon).
HICON CreateIconFromIcoBytes(const uint8_t* data, size_t size);

// Forgets the shared icons, cursors handed out by LoadIconA/LoadCursorA.
void ResetIcons();

}  // namespace win32
