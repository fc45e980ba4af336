#include "vrml/QvMFLong.h"

#include "vrml/QvReader.h"

// A new field holds one value, all zero.
QvMFLong::QvMFLong() { allocValues(1); }

bool QvMFLong::allocValues(int count)
{
    void* block = resizeBlock(count, sizeof(int32_t) * kPerValue);
    values = static_cast<int32_t*>(valueBlock());
    return block || count <= 0;
}

bool QvMFLong::read1Value(QvReader* reader, int index)
{
    return reader->read(values[index]);
}
