/*
 * Reads three reals in order; a failure keeps the earlier components.
 */
#include "vrml/QvSFVec3f.h"

#include "vrml/QvReader.h"

bool QvSFVec3f::readValue(QvReader* reader)
{
    for (float& component : value)
        if (!reader->read(component))
            return false;
    return true;
}
