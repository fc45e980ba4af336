#include "vrml/QvMultiField.h"

#include <cstring>
#include <limits>

#include "vrml/QvError.h"
#include "vrml/QvReader.h"

QvMultiField::~QvMultiField() { freeBlock(); }

void QvMultiField::freeBlock()
{
    if (m_hValues) {
        GlobalUnlock(m_hValues);
        GlobalFree(m_hValues);
    }
    m_pValues = nullptr;
    m_hValues = nullptr;
    maxNum = 0;
}

void* QvMultiField::resizeBlock(int count, size_t elementSize)
{
    if (count <= 0) {
        freeBlock();
        num = 0;
        return nullptr;
    }
    if (count > maxNum) {
        // Doubling keeps a long list linear to read.
        int64_t capacity = maxNum > 0 ? static_cast<int64_t>(maxNum) * 2 : 1;
        if (capacity < count)
            capacity = count;
        if (capacity > std::numeric_limits<int>::max())
            capacity = count;
        if (static_cast<uint64_t>(capacity) > std::numeric_limits<size_t>::max() / elementSize)
            return nullptr;
        // The array lives in one moveable global block, locked while the field lives.
        SIZE_T bytes = static_cast<SIZE_T>(capacity) * elementSize;
        HGLOBAL block;
        if (m_hValues) {
            GlobalUnlock(m_hValues);
            block = GlobalReAlloc(m_hValues, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (!block) {
                m_pValues = GlobalLock(m_hValues);
                return nullptr;
            }
        } else {
            block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
            if (!block)
                return nullptr;
        }
        void* address = GlobalLock(block);
        if (!address) {
            GlobalFree(block);
            m_hValues = nullptr;
            m_pValues = nullptr;
            maxNum = 0;
            num = 0;
            return nullptr;
        }
        m_hValues = block;
        m_pValues = address;
        maxNum = static_cast<int>(capacity);
    }
    if (count > num)
        std::memset(static_cast<char*>(m_pValues) + static_cast<size_t>(num) * elementSize, 0,
                    static_cast<size_t>(count - num) * elementSize);
    num = count;
    return m_pValues;
}

bool QvMultiField::makeRoom(int count)
{
    if (count == num)
        return true;
    return allocValues(count);
}

bool QvMultiField::readValue(QvReader* reader)
{
    char c = 0;
    if (!reader->read(c) || c != '[') {
        // A bare value is a list of one.
        reader->putBack(c);
        if (!makeRoom(1))
            return false;
        return read1Value(reader, 0);
    }
    int count = 0;
    if (!reader->read(c) || c != ']') {
        reader->putBack(c);
        for (int i = 0;; ++i) {
            if (num <= i && !makeRoom(i + 1))
                return false;
            if (!read1Value(reader, i)) {
                postReadError(reader, "Couldn't read value %d of field", i + 1);
                return false;
            }
            count = i + 1;
            if (!reader->read(c)) {
                postReadError(reader, "Couldn't read value %d of field", i + 1);
                return false;
            }
            if (c == ',') {
                if (reader->read(c) && c == ']')
                    break;   // a trailing comma
                reader->putBack(c);
                continue;
            }
            if (c == ']')
                break;
            postReadError(reader, "Expected '%c' or '%c' but got '%c' while reading value %d", ',', ']', c, i + 1);
            return false;
        }
    }
    if (num > count)
        return makeRoom(count);
    return true;
}
