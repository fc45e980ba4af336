/*
 * Reads one real directly into value, returning the reader's result.
 */
#include "vrml/QvSFFloat.h"

#include "vrml/QvReader.h"

bool QvSFFloat::readValue(QvReader* reader) { return reader->read(value); }
