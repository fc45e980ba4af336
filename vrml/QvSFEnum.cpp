/*
 * Turns a name into its integer through parallel arrays that setEnums takes from a class table.
 * Until setEnums has run, numEnums is 0 and no name matches.
 */
#include "vrml/QvSFEnum.h"

#include "vrml/QvError.h"
#include "vrml/QvFieldTable.h"
#include "vrml/QvReader.h"

void QvSFEnum::setEnums(QvFieldTable* table, const char* typeName)
{
    table->getEnumData(typeName, numEnums, enumValues, enumNames);
}

bool QvSFEnum::findEnumValue(const QvAtom& name, int& result) const
{
    for (int i = 0; i < numEnums; ++i) {
        if (enumNames[i] == name) {
            result = enumValues[i];
            return true;
        }
    }
    return false;
}

bool QvSFEnum::readValue(QvReader* reader)
{
    QvAtom name;
    if (!reader->read(name, true))
        return false;
    // The value is written only on a match, so an unknown name keeps the default.
    if (!findEnumValue(name, value)) {
        postReadError(reader, "Unknown QvSFEnum enumeration value \"%s\"", name.getString());
        return false;
    }
    return true;
}
