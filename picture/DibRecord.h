// What the two picture families (the DIB pictures and the desktop bitmaps) do alike over
// their records: both hold a packed DIB, the palette and the device bitmap made from it,
// a width and height for when there is no DIB, and a stride. Only the field widths and
// what releasing a record deletes differ, so these work on either record type.
#pragma once

#include <cstdint>
#include <vector>
#include <windows.h>

#include "picture/DibGdi.h"
#include "picture/Endian.h"
#include "picture/PackedDib.h"

namespace picture {

// Releases a record that holds a DIB and starts with an empty one.
template<typename Record>
void RenewRecord(Record*& record, Record* (*release)(Record*))
{
    if (record->hDIB) {
        release(record);
        record = new Record;
    }
}

// Makes the bytes (a checked packed DIB) the record's DIB and sets its stride; false when
// no memory can be had.
template<typename Record>
bool StoreDib(Record& record, const std::vector<uint8_t>& bytes)
{
    HGLOBAL block = DibToGlobal(bytes);
    if (!block)
        return false;
    if (record.hDIB)
        GlobalFree(record.hDIB);
    record.hDIB = block;
    record.wStride = uint16_t(DibStride(ReadLE16(bytes.data() + 14), ReadLE32(bytes.data() + 4)));
    return true;
}

// With a DIB: the palette when there is none and there are colours, and the device bitmap
// (by makeBitmap) when there is none. The device bitmap, or NULL.
template<typename Record, typename MakeBitmap>
HBITMAP EnsureDeviceBitmap(Record& record, MakeBitmap makeBitmap)
{
    if (record.hDIB) {
        if (!record.hPalette && DibColors(record.hDIB))
            RemakeDibPalette(record.hPalette, record.hDIB);
        if (!record.hBitmap)
            makeBitmap();
    }
    return record.hBitmap;
}

// Draw(device context, rectangle) of both families: the whole picture copied to the
// rectangle's corner at the rectangle's size. Always 1.
template<typename Image>
int DrawInRect(Image& image, HDC hdc, const RECT* rect)
{
    if (!rect)
        return 1;
    image.BlitTo(hdc, 0, 0, short(rect->left), short(rect->top), WORD(rect->right - rect->left),
        WORD(rect->bottom - rect->top), SRCCOPY);
    return 1;
}

}  // namespace picture
