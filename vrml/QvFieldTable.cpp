/*
 * Maps field names to the fields of a node and enumeration names to their values, and drives the
 * reading of a node's fields. read takes names one by one: findField turns each into an index,
 * getField turns index and node into the field, and that field reads its own value. For an unknown
 * node, readFieldTypes must fill the table first. Names are atoms that die when the atom table is
 * freed, so each entry also keeps its text, and refresh interns the names again before they are
 * compared.
 */
#include "vrml/QvFieldTable.h"

#include <cstring>

#include "vrml/QvError.h"
#include "vrml/QvFieldBase.h"
#include "vrml/QvNode.h"
#include "vrml/QvReader.h"
#include "vrml/QvUnknownNode.h"

namespace {
constexpr size_t kEnumGrowth = 6;
constexpr size_t kIndexedFields = 32;
}

QvFieldTable::QvFieldTable()
    : m_generation(QvAtomEntry::generation())
{
}

QvFieldTable::~QvFieldTable() = default;

void QvFieldTable::refresh()
{
    if (m_generation == QvAtomEntry::generation())
        return;
    m_generation = QvAtomEntry::generation();
    // The index is keyed by atom entries, which are gone once the generation changes, so it is
    // dropped and rebuilt on demand.
    m_fieldIndex.clear();
    for (FieldEntry& field : m_fields)
        field.name = QvAtom(field.text.c_str());
    for (auto& entry : m_enums) {
        entry->typeName = QvAtom(entry->typeText.c_str());
        for (size_t i = 0; i < entry->names.size(); ++i)
            entry->names[i] = QvAtom(entry->texts[i].c_str());
    }
}

std::string QvFieldTable::stripWhite(const char* text)
{
    if (!text)
        return {};
    const char* begin = text;
    while (*begin && static_cast<unsigned char>(*begin) <= ' ')
        ++begin;
    const char* end = begin + std::strlen(begin);
    while (end > begin && static_cast<unsigned char>(end[-1]) <= ' ')
        --end;
    return std::string(begin, end);
}

void QvFieldTable::addField(QvNode* node, const char* name, QvFieldBase* field)
{
    refresh();
    FieldEntry entry{name, QvAtom(name), 0, nullptr};
    // A built-in node's table is shared by its class, so the offset fits every instance; an
    // unknown node's fields are separate objects, so their address is stored.
    if (node->isBuiltIn())
        entry.offset = reinterpret_cast<const char*>(field) - reinterpret_cast<const char*>(node);
    else
        entry.direct = field;
    m_fields.push_back(std::move(entry));
    m_fieldIndex.clear();
}

QvFieldBase* QvFieldTable::getField(QvNode* node, int index) const
{
    if (index < 0 || index >= getNumFields())
        return nullptr;
    const FieldEntry& entry = m_fields[static_cast<size_t>(index)];
    if (entry.direct)
        return entry.direct;
    return reinterpret_cast<QvFieldBase*>(reinterpret_cast<char*>(node) + entry.offset);
}

// Unlike getField, this does no range check: index must be from 0 to getNumFields() - 1.
QvAtom QvFieldTable::getFieldName(int index)
{
    refresh();
    return m_fields[static_cast<size_t>(index)].name;
}

int QvFieldTable::findField(const QvAtom& name)
{
    refresh();
    // Short tables are walked; from 32 fields on, a map is built on first use.
    if (m_fields.size() < kIndexedFields) {
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    if (m_fieldIndex.empty()) {
        // The first entry of a name wins, as in the walk.
        for (size_t i = m_fields.size(); i-- > 0;)
            m_fieldIndex[m_fields[i].name.entry()] = static_cast<int>(i);
    }
    auto found = m_fieldIndex.find(name.entry());
    return found == m_fieldIndex.end() ? -1 : found->second;
}

// Compares atoms, so callers must refresh first.
QvFieldTable::EnumEntry* QvFieldTable::findEnum(const QvAtom& typeName)
{
    for (auto& entry : m_enums)
        if (entry->typeName == typeName)
            return entry.get();
    return nullptr;
}

void QvFieldTable::addEnumValue(const char* typeName, const char* valueName, int value)
{
    refresh();
    std::string type = stripWhite(typeName);
    std::string name = stripWhite(valueName);
    QvAtom typeAtom(type.c_str());
    EnumEntry* entry = findEnum(typeAtom);
    if (!entry) {
        m_enums.push_back(std::make_unique<EnumEntry>());
        entry = m_enums.back().get();
        entry->typeText = type;
        entry->typeName = typeAtom;
    }
    // The three arrays grow together, by at least six places, and share one index per value.
    if (entry->values.size() == entry->values.capacity()) {
        size_t capacity = entry->values.capacity() + kEnumGrowth;
        entry->values.reserve(capacity);
        entry->texts.reserve(capacity);
        entry->names.reserve(capacity);
    }
    entry->values.push_back(value);
    entry->names.push_back(QvAtom(name.c_str()));
    entry->texts.push_back(std::move(name));
}

// The returned arrays belong to the table, and a later addEnumValue may move them. typeName is not
// stripped here, so it must carry no outer spaces.
void QvFieldTable::getEnumData(const char* typeName, int& count, const int*& values, const QvAtom*& names)
{
    refresh();
    count = 0;
    values = nullptr;
    names = nullptr;
    if (EnumEntry* entry = findEnum(QvAtom(typeName))) {
        count = static_cast<int>(entry->values.size());
        values = entry->values.data();
        names = entry->names.data();
    }
}

bool QvFieldTable::readOneField(QvReader* reader, QvNode* node, const QvAtom& name, bool& found)
{
    int index = findField(name);
    // Returning true with found false means an unknown name, not a failure; no value has been
    // read.
    found = index >= 0;
    if (!found)
        return true;
    return getField(node, index)->read(reader, name.getString());
}

bool QvFieldTable::read(QvReader* reader, QvNode* node, bool unknownIsError)
{
    refresh();
    // An empty table reads nothing, so an unknown node without declared fields succeeds at once.
    if (m_fields.empty())
        return true;
    for (;;) {
        QvAtom name;
        // A missing or empty name ends the fields and counts as success.
        if (!reader->read(name, true) || name.isEmpty())
            return true;
        bool found = false;
        if (!readOneField(reader, node, name, found))
            return false;
        if (found)
            continue;
        if (unknownIsError) {
            postReadError(reader, "Unknown field \"%s\"", name.getString());
            return false;
        }
        // In a group the name starts the first child.
        reader->putBack(name.getString());
        return true;
    }
}

// Parses a list such as "[SFFloat a, MFLong b]"; a trailing comma is accepted. For a built-in node
// or a filled table the list is parsed but not used, so its type names go unchecked.
bool QvFieldTable::readFieldTypes(QvReader* reader, QvNode* node)
{
    char c = 0;
    if (!reader->read(c) || c != '[')
        return false;
    if (reader->read(c) && c == ']')
        return true;
    reader->putBack(c);
    // Only an unknown node's own, still empty table takes the declaration.
    bool use = !node->isBuiltIn() && m_fields.empty();
    for (;;) {
        QvAtom typeName;
        QvAtom fieldName;
        if (!reader->read(typeName, true) || !reader->read(fieldName, true))
            return false;
        if (typeName.isEmpty() || fieldName.isEmpty())
            return false;
        if (use) {
            QvFieldBase* field = QvFieldBase::createInstanceFromName(typeName.getString());
            if (!field)
                return false;
            // The cast holds only because use requires a node that is not built in.
            static_cast<QvUnknownNode*>(node)->adoptField(field);
            field->setContainer(node);
            addField(node, fieldName.getString(), field);
        }
        if (!reader->read(c))
            return false;
        if (c == ',') {
            if (reader->read(c) && c == ']')
                return true;
            reader->putBack(c);
            continue;
        }
        return c == ']';
    }
}
