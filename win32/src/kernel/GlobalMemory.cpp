// Global memory: fixed blocks are addressed by their own address, moveable blocks by a
// handle from the table; lock counts, re-allocation and flags as Win32 keeps them.
#include "common/HandleTable.h"
#include "common/Reset.h"
#include "win32/kernel.h"
#include "win32/testing_kernel.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

// Keeps the process's global memory blocks in one shared heap and hands out addresses or table
// handles for them. GlobalAlloc files a new block as fixed or moveable, and the other calls find
// it again through Look, which tells the two kinds apart. GlobalReAlloc can resize a block,
// discard its memory or turn a fixed block into a moveable one, and so has to keep the lookup
// tables in step with the data pointers. A block owns its memory and frees it when it is
// destroyed.
struct Block {
    ~Block() { std::free(data); }
    void* data = nullptr;
    SIZE_T size = 0;
    SIZE_T capacity = 0; // bytes allocated behind data
    UINT flags = 0; // GMEM_DDESHARE, GMEM_DISCARDABLE as allocated
    // Counts locks on moveable blocks and stays 0 for fixed ones, because GlobalLock returns
    // before counting those.
    UINT locks = 0;
};

// Larger blocks than this are refused, as a 32-bit heap would refuse them.
constexpr SIZE_T kMaxBlock = 0x7FFFFFFF;

// fixed is keyed by the block's data address, which is also its handle. moveableByAddress leads
// from a moveable block's data back to its handle for GlobalHandle; it must change whenever that
// data moves or is freed, and holds no entry for a discarded block.
struct GlobalHeap {
    win32::HandleTable<Block> moveable;
    std::unordered_map<const void*, std::unique_ptr<Block>> fixed;
    std::unordered_map<const void*, uintptr_t> moveableByAddress;
};

GlobalHeap& Heap()
{
    static GlobalHeap heap;
    return heap;
}

void ResetGlobalMemory()
{
    GlobalHeap& h = Heap();
    h.moveable.Clear();
    h.fixed.clear();
    h.moveableByAddress.clear();
}

win32::ResetHook g_reset(&ResetGlobalMemory);

struct Found {
    Block* block = nullptr;
    bool fixed = false;
};

// Leaves the last error alone; LookOrFail is the variant that sets it.
Found Look(HGLOBAL memory)
{
    GlobalHeap& h = Heap();
    if (!memory)
        return {};
    if (auto it = h.fixed.find(memory); it != h.fixed.end())
        return {it->second.get(), true};
    if (Block* b = h.moveable.Find(reinterpret_cast<uintptr_t>(memory)))
        return {b, false};
    return {};
}

Found LookOrFail(HGLOBAL memory)
{
    Found f = Look(memory);
    if (!f.block)
        SetLastError(ERROR_INVALID_HANDLE);
    return f;
}

// A block of 'size' bytes (at least one byte of storage, so that a fixed block of size 0
// still has an address).
void* Allocate(SIZE_T size, bool zero)
{
    return zero ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    if (flags & ~static_cast<UINT>(GMEM_VALID_FLAGS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    block->size = bytes;
    block->capacity = bytes;
    block->flags = flags & (GMEM_DDESHARE | GMEM_DISCARDABLE);
    bool moveable = flags & GMEM_MOVEABLE;
    // A moveable block of size 0 is allocated discarded: a handle without memory.
    if (!moveable || bytes) {
        block->data = Allocate(bytes, flags & GMEM_ZEROINIT);
        if (!block->data) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    GlobalHeap& h = Heap();
    if (!moveable) {
        void* address = block->data;
        h.fixed.emplace(address, std::move(block));
        return address;
    }
    // The address is read before the move, as block is empty afterwards. It is null for a block
    // created discarded, which then gets no entry by address.
    void* address = block->data;
    uintptr_t value = h.moveable.Add(std::move(block));
    if (!value) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (address)
        h.moveableByAddress[address] = value;
    return reinterpret_cast<HGLOBAL>(value);
}

LPVOID GlobalLock(HGLOBAL memory)
{
    Found f = LookOrFail(memory);
    if (!f.block)
        return nullptr;
    if (f.fixed)
        return f.block->data;
    if (!f.block->data) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    // The count stops at GMEM_LOCKCOUNT because GlobalFlags returns it combined with the flag
    // bits, and a larger count would spill into them.
    if (f.block->locks < GMEM_LOCKCOUNT)
        ++f.block->locks;
    return f.block->data;
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    Found f = LookOrFail(memory);
    if (!f.block)
        return FALSE;
    if (f.fixed || f.block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // FALSE with NO_ERROR means that the last lock is gone. After two locks, three unlocks give
    // TRUE, then FALSE with NO_ERROR, then FALSE with ERROR_NOT_LOCKED.
    if (--f.block->locks > 0)
        return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags)
{
    Found f = LookOrFail(memory);
    if (!f.block)
        return nullptr;
    GlobalHeap& h = Heap();
    Block& b = *f.block;
    // With GMEM_MODIFY the size is ignored and the contents stay as they are.
    if (flags & GMEM_MODIFY) {
        if (flags & GMEM_DISCARDABLE)
            b.flags |= GMEM_DISCARDABLE;
        // A fixed block becomes moveable: same memory, a new handle.
        if (f.fixed && (flags & GMEM_MOVEABLE)) {
            std::unique_ptr<Block> owned = std::move(h.fixed[memory]);
            // The move leaves an empty pointer under this key, so the entry has to go, or Look
            // would still find the old address as a fixed block.
            h.fixed.erase(memory);
            void* address = owned->data;
            uintptr_t value = h.moveable.Add(std::move(owned));
            if (!value) {
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return nullptr;
            }
            h.moveableByAddress[address] = value;
            return reinterpret_cast<HGLOBAL>(value);
        }
        return memory;
    }
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A locked moveable block or a fixed block moves only when the caller allows it.
    bool mayMove = (flags & GMEM_MOVEABLE) || (!f.fixed && b.locks == 0);
    // Resizing a moveable block to 0 discards it: the memory goes but the handle stays valid, and
    // a later call with a size gives it memory again. A locked block is refused since its address
    // is in use.
    if (!f.fixed && bytes == 0) {
        if (b.locks) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        h.moveableByAddress.erase(b.data);
        std::free(b.data);
        // Must be null after the free, because the destructor frees data again and GlobalLock
        // takes null as the sign of a discarded block.
        b.data = nullptr;
        b.size = 0;
        b.capacity = 0;
        return memory;
    }
    if (b.data && !mayMove) {
        // In place only: within the memory the block already has.
        if (bytes > b.capacity) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // Zeroes just the bytes gained over the current size. A block of 100 bytes shrunk in place
        // to 40 keeps its capacity of 100, and growing it to 80 clears bytes 40 to 79.
        if ((flags & GMEM_ZEROINIT) && bytes > b.size)
            std::memset(static_cast<char*>(b.data) + b.size, 0, bytes - b.size);
        b.size = bytes;
        return memory;
    }
    void* old = b.data;
    // A fixed block may be resized to 0, so at least one byte is asked for to keep it an address.
    // When realloc fails the old memory is still valid, and returning before the fields change
    // leaves the block as it was.
    void* data = old ? std::realloc(old, bytes ? bytes : 1) : Allocate(bytes, false);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) && bytes > b.size)
        std::memset(static_cast<char*>(data) + b.size, 0, bytes - b.size);
    b.data = data;
    b.size = bytes;
    b.capacity = bytes;
    if (f.fixed) {
        // A fixed block's address is its handle, so after a move it is filed under the new address
        // and the caller must use the returned value from then on.
        if (data != old) {
            std::unique_ptr<Block> owned = std::move(h.fixed[old]);
            h.fixed.erase(old);
            h.fixed.emplace(data, std::move(owned));
        }
        return data;
    }
    // The old entry goes first, so that the order also works when realloc returned the same
    // address.
    if (old)
        h.moveableByAddress.erase(old);
    h.moveableByAddress[data] = reinterpret_cast<uintptr_t>(memory);
    return memory;
}

// Returns null on success and the handle itself on failure. The lock count is not consulted, so a
// locked block is freed too.
HGLOBAL GlobalFree(HGLOBAL memory)
{
    Found f = LookOrFail(memory);
    if (!f.block)
        return memory;
    GlobalHeap& h = Heap();
    if (f.fixed) {
        h.fixed.erase(memory);
    } else {
        // The entry by address must go while the block still exists, since its data pointer is the
        // key.
        if (f.block->data)
            h.moveableByAddress.erase(f.block->data);
        h.moveable.Remove(reinterpret_cast<uintptr_t>(memory));
    }
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL memory)
{
    Found f = LookOrFail(memory);
    // 0 is the answer both for a discarded block and for an unknown handle; the latter also sets
    // ERROR_INVALID_HANDLE. The size is the one last asked for, not the capacity.
    return f.block ? f.block->size : 0;
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    GlobalHeap& h = Heap();
    // An address is recognised only where a block's data starts; a pointer into its middle is not
    // found.
    if (address) {
        if (h.fixed.count(address))
            return const_cast<LPVOID>(address);
        if (auto it = h.moveableByAddress.find(address); it != h.moveableByAddress.end())
            return reinterpret_cast<HGLOBAL>(it->second);
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

UINT GlobalFlags(HGLOBAL memory)
{
    Found f = LookOrFail(memory);
    if (!f.block)
        return GMEM_INVALID_HANDLE;
    UINT flags = f.block->locks | f.block->flags;
    if (!f.fixed && !f.block->data)
        flags |= GMEM_DISCARDED;
    return flags;
}

UINT Win32TestGlobalBlockCount()
{
    GlobalHeap& h = Heap();
    // Discarded blocks count as well, because their handles remain in the table.
    return static_cast<UINT>(h.fixed.size() + h.moveable.Count());
}
