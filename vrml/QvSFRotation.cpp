/*
 * Reads axis, then angle; && stops at the first failed read.
 */
#include "vrml/QvSFRotation.h"

#include "vrml/QvReader.h"

bool QvSFRotation::readValue(QvReader* reader)
{
    return reader->read(axis[0]) && reader->read(axis[1]) && reader->read(axis[2]) && reader->read(angle);
}
