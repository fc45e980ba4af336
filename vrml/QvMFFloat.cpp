#include "vrml/QvMFFloat.h"

#include "vrml/QvReader.h"

// A new field holds one value, all zero.
QvMFFloat::QvMFFloat() { allocValues(1); }

bool QvMFFloat::allocValues(int count)
{
    void* block = resizeBlock(count, sizeof(float) * kPerValue);
    values = static_cast<float*>(valueBlock());
    return block || count <= 0;
}

bool QvMFFloat::read1Value(QvReader* reader, int index)
{
    return reader->read(values[index]);
}
