/*
 * Reads one 32-bit integer into value, returning the reader's result.
 */
#include "vrml/QvSFLong.h"

#include "vrml/QvReader.h"

bool QvSFLong::readValue(QvReader* reader) { return reader->read(value); }
