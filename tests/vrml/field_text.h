// The value of any field as text, for table tests: numbers with %g, lists in
// brackets with ", " between values, strings in quotes.
#pragma once

#include <cstdio>
#include <string>

#include "vrml/QvMFColor.h"
#include "vrml/QvMFFloat.h"
#include "vrml/QvMFLong.h"
#include "vrml/QvMFString.h"
#include "vrml/QvMFVec2f.h"
#include "vrml/QvMFVec3f.h"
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

// Turns a field into text by trying its possible classes with dynamic_cast and printing the
// members of the one that fits. FieldText is the way in; it passes numbers to Num, runs of floats
// to Floats and float lists to List, while FieldTypeName makes the same search for the type's name
// alone. A null pointer or a class not listed falls through to "?" in both. Numbers keep six
// significant digits, so values that differ further down look equal.
inline std::string Num(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// A blank goes before each number but the first, and n of 0 gives an empty string.
inline std::string Floats(const float* v, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? " " : "") + Num(v[i]);
    return s;
}

inline const char* FieldTypeName(QvFieldBase* f)
{
    // Must come before the enumeration test: a bit mask is also a QvSFEnum and would otherwise be
    // named SFEnum.
    if (dynamic_cast<QvSFBitMask*>(f)) return "SFBitMask";
    if (dynamic_cast<QvSFEnum*>(f)) return "SFEnum";
    if (dynamic_cast<QvSFBool*>(f)) return "SFBool";
    if (dynamic_cast<QvSFColor*>(f)) return "SFColor";
    if (dynamic_cast<QvSFFloat*>(f)) return "SFFloat";
    if (dynamic_cast<QvSFImage*>(f)) return "SFImage";
    if (dynamic_cast<QvSFLong*>(f)) return "SFLong";
    if (dynamic_cast<QvSFMatrix*>(f)) return "SFMatrix";
    if (dynamic_cast<QvSFRotation*>(f)) return "SFRotation";
    if (dynamic_cast<QvSFString*>(f)) return "SFString";
    if (dynamic_cast<QvSFVec2f*>(f)) return "SFVec2f";
    if (dynamic_cast<QvSFVec3f*>(f)) return "SFVec3f";
    if (dynamic_cast<QvMFColor*>(f)) return "MFColor";
    if (dynamic_cast<QvMFFloat*>(f)) return "MFFloat";
    if (dynamic_cast<QvMFLong*>(f)) return "MFLong";
    if (dynamic_cast<QvMFString*>(f)) return "MFString";
    if (dynamic_cast<QvMFVec2f*>(f)) return "MFVec2f";
    if (dynamic_cast<QvMFVec3f*>(f)) return "MFVec3f";
    return "?";
}

// T needs a count num and a flat float array values, with per floats to an entry: with per 3,
// entry 1 starts at index 3. An empty list gives "[]".
template <typename T> std::string List(const T* f, int per)
{
    std::string s = "[";
    for (int i = 0; i < f->num; ++i)
        s += (i ? ", " : "") + Floats(f->values + i * per, per);
    return s + "]";
}

inline std::string FieldText(QvFieldBase* f)
{
    // Serves bit masks as well, through their base class, and prints the number instead of the
    // names.
    if (auto* e = dynamic_cast<QvSFEnum*>(f)) return std::to_string(e->value);
    if (auto* b = dynamic_cast<QvSFBool*>(f)) return std::to_string(b->value);
    if (auto* c = dynamic_cast<QvSFColor*>(f)) return Floats(c->value, 3);
    if (auto* x = dynamic_cast<QvSFFloat*>(f)) return Num(x->value);
    if (auto* l = dynamic_cast<QvSFLong*>(f)) return std::to_string(l->value);
    if (auto* v = dynamic_cast<QvSFVec2f*>(f)) return Floats(v->value, 2);
    if (auto* v = dynamic_cast<QvSFVec3f*>(f)) return Floats(v->value, 3);
    if (auto* r = dynamic_cast<QvSFRotation*>(f)) return Floats(r->axis, 3) + " " + Num(r->angle);
    // Relies on the 16 floats lying one after another, row by row.
    if (auto* m = dynamic_cast<QvSFMatrix*>(f)) return Floats(&m->value[0][0], 16);
    // Quotes inside the string are not escaped.
    if (auto* s = dynamic_cast<QvSFString*>(f)) return std::string("\"") + s->value.getString() + "\"";
    if (auto* i = dynamic_cast<QvSFImage*>(f)) {
        std::string s = std::to_string(i->size[0]) + " " + std::to_string(i->size[1]) + " " + std::to_string(i->numComponents);
        // Prints the bytes actually held, not the number the sizes call for, so a mismatch between
        // them shows in the text.
        for (unsigned char b : i->bytes)
            s += " " + std::to_string(b);
        return s;
    }
    if (auto* m = dynamic_cast<QvMFColor*>(f)) return List(m, 3);
    if (auto* m = dynamic_cast<QvMFFloat*>(f)) return List(m, 1);
    if (auto* m = dynamic_cast<QvMFVec2f*>(f)) return List(m, 2);
    if (auto* m = dynamic_cast<QvMFVec3f*>(f)) return List(m, 3);
    if (auto* m = dynamic_cast<QvMFLong*>(f)) {
        std::string s = "[";
        for (int i = 0; i < m->num; ++i)
            s += (i ? ", " : "") + std::to_string(m->values[i]);
        return s + "]";
    }
    if (auto* m = dynamic_cast<QvMFString*>(f)) {
        std::string s = "[";
        // The std::string is needed here, since two character pointers cannot be added; the loop
        // for integers above gets its string from to_string.
        for (int i = 0; i < m->num; ++i)
            s += std::string(i ? ", " : "") + "\"" + m->values[i].getString() + "\"";
        return s + "]";
    }
    return "?";
}
