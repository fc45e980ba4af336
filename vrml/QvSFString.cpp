/*
 * Reads one string into value and returns the reader's result.
 */
#include "vrml/QvSFString.h"

#include "vrml/QvReader.h"

bool QvSFString::readValue(QvReader* reader) { return reader->read(value); }
