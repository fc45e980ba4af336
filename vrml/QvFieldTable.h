// The field table of a node class: field names in registration order with the place
// of each field in a node, and the class's enumerations. One per class, shared by its
// instances; an unknown node has one of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/QkExport.h"
#include "vrml/QvAtom.h"

class QvFieldBase;
class QvNode;
class QvReader;

class QK_EXPORT QvFieldTable {
public:
    QvFieldTable();
    ~QvFieldTable();
    QvFieldTable(const QvFieldTable&) = delete;
    QvFieldTable& operator=(const QvFieldTable&) = delete;

    void addField(QvNode* node, const char* name, QvFieldBase* field);
    QvFieldBase* getField(QvNode* node, int index) const;
    int getNumFields() const { return static_cast<int>(m_fields.size()); }
    QvAtom getFieldName(int index);
    // The index of the named field, -1 when the class has none of that name.
    int findField(const QvAtom& name);

    void addEnumValue(const char* typeName, const char* valueName, int value);
    // Count 0 and NULL arrays when the class has no enumeration of that name.
    void getEnumData(const char* typeName, int& count, const int*& values, const QvAtom*& names);

    bool read(QvReader* reader, QvNode* node, bool unknownIsError);
    bool readOneField(QvReader* reader, QvNode* node, const QvAtom& name, bool& found);
    bool readFieldTypes(QvReader* reader, QvNode* node);

    static std::string stripWhite(const char* text);

private:
    struct FieldEntry {
        std::string text;
        QvAtom name;
        ptrdiff_t offset;      // from the node, for the fields of a class
        QvFieldBase* direct;   // the field itself, for the declared fields of an unknown node
    };
    struct EnumEntry {
        std::string typeText;
        QvAtom typeName;
        std::vector<int> values;
        std::vector<std::string> texts;
        std::vector<QvAtom> names;
    };

    // Interns the names again when the name table was freed since they were made, so
    // a table that outlives one file still matches the names of the next.
    void refresh();
    EnumEntry* findEnum(const QvAtom& typeName);

    std::vector<FieldEntry> m_fields;
    // Built only for long declarations of unknown nodes; classes have a handful of
    // fields and are walked.
    std::unordered_map<QvAtomEntry*, int> m_fieldIndex;
    std::vector<std::unique_ptr<EnumEntry>> m_enums;
    uint32_t m_generation;
};
