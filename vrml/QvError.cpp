#include "vrml/QvError.h"

void postReadError(QvReader*, const char*, ...) {}

void postDebugError(const char*, const char*, ...) {}
