// SFEnum: one value name of the enumeration that the node class gives the field.
#pragma once

#include "vrml/QvAtom.h"
#include "vrml/QvSingleField.h"

class QvFieldTable;

class QK_EXPORT QvSFEnum : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;

    // Takes the enumeration of that type name from the class table.
    void setEnums(QvFieldTable* table, const char* typeName);
    bool findEnumValue(const QvAtom& name, int& result) const;

    int value = 0;
    int numEnums = 0;
    const int* enumValues = nullptr;
    const QvAtom* enumNames = nullptr;
};
