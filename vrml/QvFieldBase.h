// The base of every field: the default and ignored marks and the node that holds it.
#pragma once

#include "kit/QkExport.h"

class QvNode;
class QvReader;

class QK_EXPORT QvFieldBase {
public:
    static constexpr unsigned kDefault = 0x1;
    static constexpr unsigned kIgnored = 0x2;

    QvFieldBase() = default;
    virtual ~QvFieldBase();
    QvFieldBase(const QvFieldBase&) = delete;
    QvFieldBase& operator=(const QvFieldBase&) = delete;

    virtual bool readValue(QvReader* reader) = 0;

    // Records the node and marks the field as holding its default.
    void setContainer(QvNode* node);
    QvNode* getContainer() const { return m_container; }
    // One value with its "~" marks; FALSE when the value cannot be read.
    bool read(QvReader* reader, const char* fieldName);

    bool isDefault() const { return (m_flags & kDefault) != 0; }
    bool isIgnored() const { return (m_flags & kIgnored) != 0; }
    void setDefault(bool on) { m_flags = on ? (m_flags | kDefault) : (m_flags & ~kDefault); }
    void setIgnored(bool on) { m_flags = on ? (m_flags | kIgnored) : (m_flags & ~kIgnored); }
    unsigned getFlags() const { return m_flags; }

    // The field factory: one of the eighteen type names, else NULL.
    static QvFieldBase* createInstanceFromName(const char* typeName);

private:
    unsigned m_flags = 0;
    QvNode* m_container = nullptr;
};
