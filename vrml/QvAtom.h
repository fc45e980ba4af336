// Interned names. Every name the parser compares (node types, fields, enumeration
// values, DEF and USE names) is interned, so equal names are the same entry and
// comparing them is comparing pointers. The table lives for one file.
#pragma once

#include <cstdint>

#include "kit/QkExport.h"

struct QK_EXPORT QvAtomEntry {
    const char* text;
    uint32_t hash;
    QvAtomEntry* next;

    static constexpr uint32_t kBucketCount = 1999;
    static constexpr uint32_t kChunkSize = 4000;

    static void initTable();
    static QvAtomEntry* insert(const char* text);
    static QvAtomEntry* insert(const char* text, uint32_t length);
    // Frees every entry and every text. Deferred while another file's read is still
    // open (a read started from inside the message pump of an outer read).
    static void freeAll();
    // Counts the times the table has been freed; holders of atoms that may outlive a
    // file compare it to know when to intern their names again.
    static uint32_t generation();
    static bool tableExists();
};

class QK_EXPORT QvAtom {
public:
    QvAtom();
    explicit QvAtom(const char* text) : m_entry(QvAtomEntry::insert(text)) {}
    QvAtom(const char* text, uint32_t length) : m_entry(QvAtomEntry::insert(text, length)) {}
    explicit QvAtom(QvAtomEntry* entry) : m_entry(entry) {}

    bool operator==(const QvAtom& other) const { return m_entry == other.m_entry; }
    bool operator!=(const QvAtom& other) const { return m_entry != other.m_entry; }

    const char* getString() const { return m_entry->text; }
    bool isEmpty() const { return m_entry->text[0] == '\0'; }
    // The identity used as a dictionary key: the address of the entry's text.
    uintptr_t key() const { return reinterpret_cast<uintptr_t>(m_entry->text); }
    QvAtomEntry* entry() const { return m_entry; }

private:
    QvAtomEntry* m_entry;
};
