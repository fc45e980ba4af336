/*
 * Parses a bit mask from either one bare name or a parenthesised list, looking names up through
 * the inherited findEnumValue. The value is zeroed first and stored only on success, so a failed
 * read leaves 0.
 */
#include "vrml/QvSFBitMask.h"

#include "vrml/QvError.h"
#include "vrml/QvReader.h"

bool QvSFBitMask::readValue(QvReader* reader)
{
    value = 0;
    char c = 0;
    if (!reader->read(c))
        return false;
    QvAtom name;
    if (c != '(') {
        // The character belongs to the name, so it goes back before the name is read.
        reader->putBack(c);
        if (!reader->read(name, true))
            return false;
        int bits = 0;
        if (!findEnumValue(name, bits)) {
            postReadError(reader, "Unknown QvSFBitMask bit mask value \"%s\"", name.getString());
            return false;
        }
        value = bits;
        return true;
    }
    int mask = 0;
    for (;;) {
        if (!reader->read(name, true))
            return false;
        // An empty name adds no bits. With names worth 1 and 2, mask goes 0, 1, 3.
        if (!name.isEmpty()) {
            int bits = 0;
            if (!findEnumValue(name, bits)) {
                postReadError(reader, "Unknown QvSFBitMask bit mask value \"%s\"", name.getString());
                return false;
            }
            mask |= bits;
        }
        if (!reader->read(c)) {
            postReadError(reader, "EOF reached before '%c' in QvSFBitMask value", ')');
            return false;
        }
        if (c == ')')
            break;
        if (c != '|') {
            postReadError(reader, "Expected '%c' or '%c', got '%c' in QvSFBitMask value", '|', ')', c);
            return false;
        }
    }
    value = mask;
    return true;
}
