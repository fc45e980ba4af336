/*
 * Keeps untyped pointers in one heap array that doubles when it is full. The array is owned and
 * freed here; what the pointers lead to is not.
 */
#include "vrml/QvPointerList.h"

#include <cstring>

QvPointerList::~QvPointerList() { delete[] m_pointers; }

void QvPointerList::grow(int needed)
{
    // With capacity 4, a needed 5 gives 8.
    int capacity = m_capacity == 0 ? 4 : m_capacity;
    while (capacity < needed)
        capacity *= 2;
    void** array = new void*[capacity];
    if (m_count)
        std::memcpy(array, m_pointers, sizeof(void*) * m_count);
    delete[] m_pointers;
    m_pointers = array;
    m_capacity = capacity;
}

void QvPointerList::append(void* pointer)
{
    if (m_capacity < m_count + 1)
        grow(m_count + 1);
    m_pointers[m_count++] = pointer;
}

int QvPointerList::find(const void* pointer) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_pointers[i] == pointer)
            return i;
    return -1;
}

void QvPointerList::remove(int index)
{
    if (index < 0 || index >= m_count)
        return;
    // Closes the gap and keeps the order: removing index 1 of 4 moves two pointers down.
    std::memmove(m_pointers + index, m_pointers + index + 1, sizeof(void*) * (m_count - index - 1));
    --m_count;
}
