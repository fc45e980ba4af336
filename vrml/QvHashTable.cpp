/*
 * Keeps every entry both in a bucket chain and in an index by key. Lookups use the index, while
 * the chains own the entries and hold their order. Entering, removing and clearing must therefore
 * change both together.
 */
#include "vrml/QvHashTable.h"

// A count below 1 becomes 1, so the modulo that picks a bucket never divides by zero.
QvHashTable::QvHashTable(int bucketCount)
    : m_bucketCount(bucketCount > 0 ? bucketCount : 1)
    , m_buckets(std::make_unique<Entry*[]>(m_bucketCount))
    , m_tails(std::make_unique<Entry*[]>(m_bucketCount))
{
}

QvHashTable::~QvHashTable() { clear(); }

void QvHashTable::clear()
{
    for (int i = 0; i < m_bucketCount; ++i) {
        Entry* e = m_buckets[i];
        while (e) {
            Entry* next = e->next;
            delete e;
            e = next;
        }
        m_buckets[i] = nullptr;
        m_tails[i] = nullptr;
    }
    m_index.clear();
}

bool QvHashTable::enter(uintptr_t key, void* value)
{
    // One lookup both finds an existing key and reserves the slot that is filled at the end.
    auto [slot, added] = m_index.try_emplace(key, nullptr);
    if (!added) {
        slot->second->value = value;
        return false;
    }
    Entry* e = new Entry{key, value, nullptr};
    size_t bucket = key % static_cast<uintptr_t>(m_bucketCount);
    if (m_tails[bucket])
        m_tails[bucket]->next = e;
    else
        m_buckets[bucket] = e;
    m_tails[bucket] = e;
    slot->second = e;
    return true;
}

bool QvHashTable::find(uintptr_t key, void*& value) const
{
    auto slot = m_index.find(key);
    value = slot != m_index.end() ? slot->second->value : nullptr;
    return slot != m_index.end();
}

bool QvHashTable::remove(uintptr_t key)
{
    if (m_index.erase(key) == 0)
        return false;
    // With 7 buckets, keys 5 and 12 share bucket 5, so the chain is searched by key.
    size_t bucket = key % static_cast<uintptr_t>(m_bucketCount);
    Entry* previous = nullptr;
    for (Entry* e = m_buckets[bucket]; e; previous = e, e = e->next) {
        if (e->key != key)
            continue;
        (previous ? previous->next : m_buckets[bucket]) = e->next;
        // Removing the last entry moves the tail back, or to null when the bucket empties, so the
        // next enter does not link to a deleted entry.
        if (m_tails[bucket] == e)
            m_tails[bucket] = previous;
        delete e;
        break;
    }
    return true;
}
