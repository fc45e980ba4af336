/*
 * Reads two reals in order, stopping at the first failure.
 */
#include "vrml/QvSFVec2f.h"

#include "vrml/QvReader.h"

bool QvSFVec2f::readValue(QvReader* reader)
{
    for (float& component : value)
        if (!reader->read(component))
            return false;
    return true;
}
