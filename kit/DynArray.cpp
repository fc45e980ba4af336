/*
 * Keeps a growing table of pointers and hands out their indexes as handles, through one table
 * shared by the whole process. Strings are copied to the heap and the copy is entered in the
 * table; removing a string frees the copy and empties its entry for reuse. The free functions work
 * on HandleArray, which is created by the first InitializeHandleArray and deleted by the last
 * matching DeleteHandleArray. Without it, adding answers 0 and looking up answers null.
 */
#include "kit/DynArray.h"

#include <cstring>
#include <new>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"

DynArray* HandleArray = nullptr;

namespace {

int g_useCount = 0;
char g_resourceString[QUELM_RESOURCE_STRING_SIZE];

}  // namespace

DynArray::DynArray()
{
    // The trailing parentheses zero the entries, and null is what marks an entry as free. If
    // memory runs out the capacity stays 0 and Add tries again.
    m_ppEntries = new (std::nothrow) void*[QUELM_HANDLE_GROWTH]();
    if (m_ppEntries)
        m_nCapacity = QUELM_HANDLE_GROWTH;
}

// Only the table goes. The strings it points to are not freed, so they must be removed first.
DynArray::~DynArray() { delete[] m_ppEntries; }

int DynArray::Add(void* pointer)
{
    for (int i = m_nFirstFree; i < m_nCapacity; ++i) {
        if (!m_ppEntries[i]) {
            m_ppEntries[i] = pointer;
            m_nFirstFree = i + 1;
            return i;
        }
    }
    // The scan found nothing free, so the next one need not repeat it, even if growing fails
    // below.
    if (m_nCapacity > m_nFirstFree)
        m_nFirstFree = m_nCapacity;
    // A handle is 16 bits wide: an index past 65535 would alias a smaller one.
    int index = m_nCapacity < 1 ? 1 : m_nCapacity;
    if (index > QUELM_MAX_HANDLE)
        return 0;
    // A full table of 200 puts the pointer at 200 and grows to 400. From 65400 the step would give
    // 65600, so it is cut to 65536, which makes 65535 the last index.
    int capacity = m_nCapacity + QUELM_HANDLE_GROWTH;
    if (capacity > QUELM_MAX_HANDLE + 1)
        capacity = QUELM_MAX_HANDLE + 1;
    void** grown = new (std::nothrow) void*[capacity]();
    if (!grown)
        return 0;
    if (m_ppEntries)
        std::memcpy(grown, m_ppEntries, sizeof(void*) * static_cast<size_t>(m_nCapacity));
    delete[] m_ppEntries;
    m_ppEntries = grown;
    m_nCapacity = capacity;
    m_ppEntries[index] = pointer;
    m_nFirstFree = index + 1;
    return index;
}

void DynArray::Reclaim(LONG_PTR index)
{
    if (index < 0 || index >= m_nCapacity)
        return;
    m_ppEntries[index] = nullptr;
    // The lowest free index is reused first: with the scan starting at 8, reclaiming 3 moves it
    // back to 3.
    if (index >= 1 && index < m_nFirstFree)
        m_nFirstFree = static_cast<int>(index);
}

void* DynArray::Get(int index) const
{
    if (index <= 0 || index >= m_nCapacity)
        return nullptr;
    return m_ppEntries[index];
}

void InitializeHandleArray()
{
    if (g_useCount == 0 && !HandleArray)
        HandleArray = new (std::nothrow) DynArray();
    // Counted even if the allocation failed, so that calls to DeleteHandleArray still match.
    ++g_useCount;
}

void DeleteHandleArray()
{
    // An unmatched call never takes the count below zero.
    if (g_useCount <= 0)
        return;
    if (g_useCount == 1 && HandleArray) {
        delete HandleArray;
        HandleArray = nullptr;
    }
    --g_useCount;
}

int nGetHandleArrayUseCount() { return g_useCount; }

int AddHandleToArray(void* pointer) { return HandleArray ? HandleArray->Add(pointer) : 0; }

void ReclaimHandle(LONG_PTR handle)
{
    if (HandleArray)
        HandleArray->Reclaim(handle);
}

void* ConvertStringHandle(int handle) { return HandleArray ? HandleArray->Get(handle) : nullptr; }

void* ConvertObjectHandle(WORD handle) { return handle ? ConvertStringHandle(handle) : nullptr; }

char* Load_String(int resourceID, QuelmSessionMgr* manager)
{
    // The buffer is shared, so the next call overwrites the text returned by this one.
    g_resourceString[0] = '\0';
    QuelmResourceMgr* resources = manager ? manager->pGetQuelmResourceMgr() : nullptr;
    if (resources)
        LoadStringA(resources->hGetInstance(), static_cast<UINT>(resourceID), g_resourceString, QUELM_RESOURCE_STRING_SIZE);
    g_resourceString[QUELM_RESOURCE_STRING_SIZE - 1] = '\0';
    return g_resourceString;
}

void ClearMRIMemory()
{
    // No texts of another language are ever loaded, so there is nothing to release.
}

namespace {

char* CopyOf(const char* text, size_t length)
{
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

int AddCopy(const char* text, size_t length)
{
    char* copy = CopyOf(text, length);
    if (!copy)
        return 0;
    int handle = AddHandleToArray(copy);
    // Without a handle nobody could reach the copy again, so it is freed here.
    if (!handle)
        delete[] copy;
    return handle;
}

}  // namespace

int AddResourceStringToArray(int resourceID, QuelmSessionMgr* manager)
{
    if (resourceID < 1)
        return 0;
    // Object texts from resources are at most 255 characters.
    const char* text = Load_String(resourceID, manager);
    return AddCopy(text, strnlen(text, 255));
}

int AddStringToArray(const char* text)
{
    if (!text || !*text)
        return 0;
    return AddCopy(text, std::strlen(text));
}

int RemoveStringFromArray(int handle)
{
    if (handle == 0)
        return 0;
    char* text = static_cast<char*>(ConvertStringHandle(handle));
    if (text) {
        // The entry must hold a string made by AddCopy, since it is freed as a char array.
        delete[] text;
        ReclaimHandle(handle);
    }
    return handle;
}

int CopyStringFromHandle(int handle, char* buffer)
{
    if (!buffer)
        return 0;
    const char* text = static_cast<const char*>(ConvertStringHandle(handle));
    if (!text) {
        buffer[0] = '\0';
        return 0;
    }
    size_t length = std::strlen(text);
    // The terminator is copied too; no size is passed, so the caller's buffer must hold the whole
    // string.
    std::memcpy(buffer, text, length + 1);
    return static_cast<int>(length);
}
