// The process-wide array behind string handles. A handle is an index into it; entry 0
// is never handed out, so 0 means no string. Shared by every session through a use count.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// Handles are 16-bit: the array never hands out an index above this.
constexpr int QUELM_MAX_HANDLE = 65535;
constexpr int QUELM_HANDLE_GROWTH = 200;
// Resource strings are loaded into a buffer of this size, terminator included.
constexpr int QUELM_RESOURCE_STRING_SIZE = 999;

class QK_EXPORT DynArray {
public:
    DynArray();
    ~DynArray();

    DynArray(const DynArray&) = delete;
    DynArray& operator=(const DynArray&) = delete;

    // Stores the pointer in the first free entry from index 1, growing by 200 entries
    // when none is free; 0 when no handle is left or memory runs out.
    int Add(void* pointer);
    // Clears an entry; an index out of range changes nothing.
    void Reclaim(LONG_PTR index);
    // The stored pointer; null for 0, a free entry or an index out of range.
    void* Get(int index) const;
    int nGetCapacity() const { return m_nCapacity; }

private:
    void** m_ppEntries = nullptr;
    int m_nCapacity = 0;
    // Every entry from 1 below this index is taken: the scan for the first free entry
    // starts here.
    int m_nFirstFree = 1;
};

QK_EXPORT_C DynArray* HandleArray;

QK_EXPORT_C void InitializeHandleArray();
QK_EXPORT_C void DeleteHandleArray();
QK_EXPORT_C int AddHandleToArray(void* pointer);
QK_EXPORT_C void ReclaimHandle(LONG_PTR handle);
QK_EXPORT_C void* ConvertStringHandle(int handle);
QK_EXPORT_C char* Load_String(int resourceID, QuelmSessionMgr* manager);
QK_EXPORT_C void ClearMRIMemory();

// The kit's own operations over the array.
QK_EXPORT int AddResourceStringToArray(int resourceID, QuelmSessionMgr* manager);
QK_EXPORT int AddStringToArray(const char* text);
QK_EXPORT int RemoveStringFromArray(int handle);
// Copies the string (empty for 0 or a free entry); returns its length.
QK_EXPORT int CopyStringFromHandle(int handle, char* buffer);
QK_EXPORT void* ConvertObjectHandle(WORD handle);
// The number of InitializeHandleArray calls not yet matched.
QK_EXPORT int nGetHandleArrayUseCount();
