#include "vrml/QvMFVec2f.h"

#include "vrml/QvReader.h"

// A new field holds one value, all zero.
QvMFVec2f::QvMFVec2f() { allocValues(1); }

bool QvMFVec2f::allocValues(int count)
{
    void* block = resizeBlock(count, sizeof(float) * kPerValue);
    values = static_cast<float*>(valueBlock());
    return block || count <= 0;
}

bool QvMFVec2f::read1Value(QvReader* reader, int index)
{
    float* value = values + static_cast<size_t>(index) * kPerValue;
    for (int i = 0; i < kPerValue; ++i)
        if (!reader->read(value[i]))
            return false;
    return true;
}
