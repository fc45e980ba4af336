/*
 * Reads a boolean as an integer first and, when that read fails, as a word compared
 * case-sensitively. The field's value changes only on success.
 */
#include "vrml/QvSFBool.h"

#include <cstring>

#include "vrml/QvAtom.h"
#include "vrml/QvError.h"
#include "vrml/QvReader.h"

bool QvSFBool::readValue(QvReader* reader)
{
    int32_t number = 0;
    if (reader->read(number)) {
        // A number such as 2 fails here at once and is not retried as a word.
        if (number != 0 && number != 1) {
            postReadError(reader, "Illegal value for QvSFBool: %d (must be 0 or 1)", number);
            return false;
        }
        value = number;
        return true;
    }
    QvAtom name;
    if (!reader->read(name, true))
        return false;
    if (std::strcmp(name.getString(), "TRUE") == 0)
        value = 1;
    else if (std::strcmp(name.getString(), "FALSE") == 0)
        value = 0;
    else {
        postReadError(reader, "Unknown value (\"%s\") for QvSFBool (must be TRUE or FALSE)", name.getString());
        return false;
    }
    return true;
}
