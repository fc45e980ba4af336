/*
 * Interns strings, so that equal texts share one entry and one stored copy. An insert looks the
 * text up in an index and, on a miss, takes an entry and text space from blocks owned by a single
 * global table. That table is created by the first insert and released as a whole by freeAll,
 * which invalidates its entry pointers and raises a generation number that tells one table's
 * lifetime from the next.
 */
#include "vrml/QvAtom.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vrml/QvParser.h"
#include "vrml/QvText.h"

namespace {

// Texts are packed into chunks; a text too long for one gets a block of its own. The
// index finds a text's entry without walking a long bucket chain when a file holds
// many thousands of names.
struct AtomTable {
    std::unique_ptr<QvAtomEntry*[]> buckets;
    // Keys are views into the stored texts, not copies. The vectors below may grow, but the
    // character blocks they own stay put, so the views remain valid.
    std::unordered_map<std::string_view, QvAtomEntry*> index;
    std::vector<std::unique_ptr<char[]>> chunks;
    std::vector<std::unique_ptr<char[]>> ownTexts;
    std::vector<std::unique_ptr<QvAtomEntry[]>> entryBlocks;
    char* cursor = nullptr;
    uint32_t freeBytes = 0;
    QvAtomEntry* entryCursor = nullptr;
    uint32_t entriesLeft = 0;
};

AtomTable* g_table = nullptr;
uint32_t g_generation = 0;

constexpr uint32_t kEntryBlock = 256;

QvAtomEntry* NewEntry()
{
    if (g_table->entriesLeft == 0) {
        g_table->entryBlocks.push_back(std::make_unique<QvAtomEntry[]>(kEntryBlock));
        g_table->entryCursor = g_table->entryBlocks.back().get();
        g_table->entriesLeft = kEntryBlock;
    }
    --g_table->entriesLeft;
    return g_table->entryCursor++;
}

const char* StoreText(const char* text, uint32_t length)
{
    uint32_t needed = length + 1;
    char* place;
    // The terminator counts: a text of kChunkSize - 1 characters needs kChunkSize bytes and
    // already gets its own block, leaving the current chunk untouched.
    if (needed >= QvAtomEntry::kChunkSize) {
        g_table->ownTexts.push_back(std::make_unique<char[]>(needed));
        place = g_table->ownTexts.back().get();
    } else {
        if (g_table->freeBytes < needed) {
            g_table->chunks.push_back(std::make_unique<char[]>(QvAtomEntry::kChunkSize));
            g_table->cursor = g_table->chunks.back().get();
            g_table->freeBytes = QvAtomEntry::kChunkSize;
        }
        place = g_table->cursor;
        g_table->cursor += needed;
        g_table->freeBytes -= needed;
    }
    std::memcpy(place, text, length);
    place[length] = '\0';
    return place;
}

}  // namespace

void QvAtomEntry::initTable()
{
    if (g_table)
        return;
    g_table = new AtomTable;
    g_table->buckets = std::make_unique<QvAtomEntry*[]>(kBucketCount);
}

QvAtomEntry* QvAtomEntry::insert(const char* text)
{
    if (!text)
        text = "";
    return insert(text, static_cast<uint32_t>(std::strlen(text)));
}

QvAtomEntry* QvAtomEntry::insert(const char* text, uint32_t length)
{
    uint32_t hash = QvText::hash(text, length);
    if (!g_table)
        initTable();
    if (auto found = g_table->index.find(std::string_view(text, length)); found != g_table->index.end())
        return found->second;
    QvAtomEntry*& head = g_table->buckets[hash % kBucketCount];
    QvAtomEntry* entry = NewEntry();
    entry->text = StoreText(text, length);
    entry->hash = hash;
    entry->next = head;
    head = entry;
    // The key views the stored copy because the caller's buffer may not outlive this call.
    g_table->index.emplace(std::string_view(entry->text, length), entry);
    return entry;
}

void QvAtomEntry::freeAll()
{
    // A single open read does not prevent freeing; with two or more, the table and its generation
    // stay as they are.
    if (QvParser::openReads() > 1)
        return;
    delete g_table;
    g_table = nullptr;
    ++g_generation;
}

uint32_t QvAtomEntry::generation() { return g_generation; }

bool QvAtomEntry::tableExists() { return g_table != nullptr; }

QvAtom::QvAtom()
    : m_entry(QvAtomEntry::insert("", 0))
{
}
