// An integer-keyed hash dictionary: the DEF table of a reader and the node-name
// dictionary. Keys are the identities of interned names. Entries hang in a fixed
// number of buckets, in the order they were entered; an index beside the buckets
// keeps lookups constant-time however many names a file defines.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "kit/QkExport.h"

class QK_EXPORT QvHashTable {
public:
    explicit QvHashTable(int bucketCount);
    ~QvHashTable();
    QvHashTable(const QvHashTable&) = delete;
    QvHashTable& operator=(const QvHashTable&) = delete;

    void clear();
    // FALSE when the key was present (its value is then replaced).
    bool enter(uintptr_t key, void* value);
    bool find(uintptr_t key, void*& value) const;
    // Drops the key; FALSE when it was absent.
    bool remove(uintptr_t key);
    int getBucketCount() const { return m_bucketCount; }

    template <typename F> void forEach(F&& f) const
    {
        for (int i = 0; i < m_bucketCount; ++i)
            for (Entry* e = m_buckets[i]; e; e = e->next)
                f(e->key, e->value);
    }

private:
    struct Entry {
        uintptr_t key;
        void* value;
        Entry* next;
    };
    int m_bucketCount;
    std::unique_ptr<Entry*[]> m_buckets;
    std::unique_ptr<Entry*[]> m_tails;
    std::unordered_map<uintptr_t, Entry*> m_index;
};
