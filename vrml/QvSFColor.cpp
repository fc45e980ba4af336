/*
 * Reads three reals in order, stopping at the first failure.
 */
#include "vrml/QvSFColor.h"

#include "vrml/QvReader.h"

bool QvSFColor::readValue(QvReader* reader)
{
    for (float& component : value)
        if (!reader->read(component))
            return false;
    return true;
}
