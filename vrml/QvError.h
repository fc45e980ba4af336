// The parser's message sinks. Parse errors and debug messages are posted here and go
// nowhere: the browser shows, logs and keeps nothing of them.
#pragma once

#include "kit/QkExport.h"

class QvReader;

QK_EXPORT void postReadError(QvReader* reader, const char* format, ...);
QK_EXPORT void postDebugError(const char* operation, const char* format, ...);
