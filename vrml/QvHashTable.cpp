#include "vrml/QvHashTable.h"

QvHashTable::QvHashTable(int bucketCount)
    : m_bucketCount(bucketCount > 0 ? bucketCount : 1)
    , m_buckets(std::make_unique<Entry*[]>(m_bucketCount))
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
    }
}

// The link that holds the entry of the key, or the null link at the end of its chain.
QvHashTable::Entry** QvHashTable::findSlot(uintptr_t key) const
{
    Entry** link = &m_buckets[key % static_cast<uintptr_t>(m_bucketCount)];
    while (*link && (*link)->key != key)
        link = &(*link)->next;
    return link;
}

bool QvHashTable::enter(uintptr_t key, void* value)
{
    Entry** link = findSlot(key);
    if (*link) {
        (*link)->value = value;
        return false;
    }
    *link = new Entry{key, value, nullptr};
    return true;
}

bool QvHashTable::find(uintptr_t key, void*& value) const
{
    Entry* e = *findSlot(key);
    value = e ? e->value : nullptr;
    return e != nullptr;
}

bool QvHashTable::remove(uintptr_t key)
{
    Entry** link = findSlot(key);
    if (!*link)
        return false;
    Entry* e = *link;
    *link = e->next;
    delete e;
    return true;
}
