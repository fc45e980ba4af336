#include "vrml/QvMFColor.h"

#include "vrml/QvReader.h"

// A new field holds one value, all zero.
QvMFColor::QvMFColor() { allocValues(1); }

bool QvMFColor::allocValues(int count)
{
    void* block = resizeBlock(count, sizeof(float) * kPerValue);
    values = static_cast<float*>(valueBlock());
    return block || count <= 0;
}

bool QvMFColor::read1Value(QvReader* reader, int index)
{
    float* value = values + static_cast<size_t>(index) * kPerValue;
    for (int i = 0; i < kPerValue; ++i)
        if (!reader->read(value[i]))
            return false;
    return true;
}
