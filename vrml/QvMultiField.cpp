#include "vrml/QvMultiField.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "vrml/QvError.h"
#include "vrml/QvReader.h"

namespace {
// A list that outgrows its first value starts with room for this many.
constexpr int64_t kFirstGrowth = 16;
}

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
    m_elementSize = elementSize;
    if (count <= 0) {
        freeBlock();
        num = 0;
        return nullptr;
    }
    if (!m_hValues && count == 1 && elementSize <= sizeof m_single) {
        // Thousands of nodes keep their one default value: no block for those.
        if (m_pValues != m_single) {
            std::memset(m_single, 0, elementSize);
            m_pValues = m_single;
            num = 0;
        }
        maxNum = 1;
    } else if (count > maxNum || !m_hValues) {
        // Doubling keeps a long list linear to read.
        int64_t capacity = maxNum > 0 ? std::max<int64_t>(static_cast<int64_t>(maxNum) * 2, kFirstGrowth) : 1;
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
        if (address && m_pValues == m_single && num > 0)
            std::memcpy(address, m_single, static_cast<size_t>(std::min(num, 1)) * elementSize);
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
    // Values past the count are kept zero, so a list can take the next one as it is.
    if (count < num)
        std::memset(static_cast<char*>(m_pValues) + static_cast<size_t>(count) * elementSize, 0,
                    static_cast<size_t>(num - count) * elementSize);
    num = count;
    return m_pValues;
}

void QvMultiField::trimToSize()
{
    if (!m_hValues || !m_elementSize || num <= 0 || maxNum <= num)
        return;
    GlobalUnlock(m_hValues);
    HGLOBAL block = GlobalReAlloc(m_hValues, static_cast<SIZE_T>(num) * m_elementSize, GMEM_MOVEABLE);
    if (block)
        m_hValues = block;
    void* address = GlobalLock(m_hValues);
    if (!address) {
        // The block is still there; what it held is not reachable without its lock.
        GlobalFree(m_hValues);
        m_hValues = nullptr;
        m_pValues = nullptr;
        maxNum = 0;
        num = 0;
        return;
    }
    m_pValues = address;
    if (block)
        maxNum = num;
}

bool QvMultiField::makeRoom(int count)
{
    if (count == num)
        return true;
    return allocValues(count);
}

bool QvMultiField::readValue(QvReader* reader)
{
    return readList(
        reader, [this, reader](int index) { return read1Value(reader, index); }, [](int, int) { return 0; });
}
