// A growable array of pointers; capacities run 4, 8, 16, ...
#pragma once

#include "kit/QkExport.h"

class QK_EXPORT QvPointerList {
public:
    QvPointerList() = default;
    ~QvPointerList();
    // Copying is off because two lists holding the same array would both delete it.
    QvPointerList(const QvPointerList&) = delete;
    QvPointerList& operator=(const QvPointerList&) = delete;

    void append(void* pointer);
    int find(const void* pointer) const;
    void remove(int index);
    // Unlike remove, this checks nothing: index must lie between 0 and getLength() - 1.
    void replace(int index, void* pointer) { m_pointers[index] = pointer; }
    int getLength() const { return m_count; }
    int getCapacity() const { return m_capacity; }
    void* operator[](int index) const { return m_pointers[index]; }

protected:
    void grow(int needed);
    // Changes the count alone; the array must already be large enough.
    void setLength(int count) { m_count = count; }
    void** pointers() const { return m_pointers; }

private:
    void** m_pointers = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};
