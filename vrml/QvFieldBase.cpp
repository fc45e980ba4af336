/*
 * Reads one field value with its "~" marks and creates field objects from type names. read handles
 * the marks and leaves the value itself to the field type's readValue. A field is marked default
 * when setContainer gives it a node, and read clears the mark once a value is given.
 */
#include "vrml/QvFieldBase.h"

#include <cstring>

#include "vrml/QvError.h"
#include "vrml/QvMFColor.h"
#include "vrml/QvMFFloat.h"
#include "vrml/QvMFLong.h"
#include "vrml/QvMFString.h"
#include "vrml/QvMFVec2f.h"
#include "vrml/QvMFVec3f.h"
#include "vrml/QvReader.h"
#include "vrml/QvSFBitMask.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFColor.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFImage.h"
#include "vrml/QvSFLong.h"
#include "vrml/QvSFMatrix.h"
#include "vrml/QvSFRotation.h"
#include "vrml/QvSFString.h"
#include "vrml/QvSFVec2f.h"
#include "vrml/QvSFVec3f.h"

QvFieldBase::~QvFieldBase() = default;

void QvFieldBase::setContainer(QvNode* node)
{
    m_container = node;
    m_flags |= kDefault;
}

bool QvFieldBase::read(QvReader* reader, const char* fieldName)
{
    setDefault(false);
    char c = 0;
    bool got = reader->read(c);
    // A "~" in place of a value sets both flags, 1 | 2 = 3, and leaves the stored value untouched.
    if (got && c == '~') {
        m_flags |= kDefault | kIgnored;
        return true;
    }
    setIgnored(false);
    if (got)
        reader->putBack(c);
    if (!readValue(reader)) {
        postReadError(reader, "Couldn't read value for field \"%s\"", fieldName);
        return false;
    }
    // Input that ends right after the value is still a success.
    if (!reader->read(c))
        return true;
    // After a value, "~" marks the field ignored but not default: "4 ~" stores 4 with flags 2.
    if (c == '~')
        setIgnored(true);
    else
        reader->putBack(c);
    return true;
}

namespace {

template <typename T> QvFieldBase* Make() { return new T; }

struct FieldType {
    const char* name;
    QvFieldBase* (*make)();
};

constexpr FieldType kFieldTypes[] = {
    {"SFBitMask", Make<QvSFBitMask>}, {"SFBool", Make<QvSFBool>},
    {"SFColor", Make<QvSFColor>},     {"SFEnum", Make<QvSFEnum>},
    {"SFFloat", Make<QvSFFloat>},     {"SFImage", Make<QvSFImage>},
    {"SFLong", Make<QvSFLong>},       {"SFMatrix", Make<QvSFMatrix>},
    {"SFRotation", Make<QvSFRotation>}, {"SFString", Make<QvSFString>},
    {"SFVec2f", Make<QvSFVec2f>},     {"SFVec3f", Make<QvSFVec3f>},
    {"MFColor", Make<QvMFColor>},     {"MFFloat", Make<QvMFFloat>},
    {"MFLong", Make<QvMFLong>},       {"MFString", Make<QvMFString>},
    {"MFVec2f", Make<QvMFVec2f>},     {"MFVec3f", Make<QvMFVec3f>},
};

}  // namespace

// Matches case exactly, and the caller owns the new field.
QvFieldBase* QvFieldBase::createInstanceFromName(const char* typeName)
{
    if (!typeName)
        return nullptr;
    for (const FieldType& type : kFieldTypes)
        if (std::strcmp(type.name, typeName) == 0)
            return type.make();
    return nullptr;
}
