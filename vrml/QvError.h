// The parser's message sinks. Parse errors, debug messages and what a world's build has
// to say (a limit reached, a file refused) are posted here. By default they go nowhere:
// the browser shows, logs and keeps nothing of them. A host that wants them registers a
// sink, which then receives each message with the file and line it concerns (line 0
// when it concerns no line, an empty file name when there is none).
#pragma once

#include "kit/QkExport.h"

class QvReader;

extern "C" {
typedef void (*QvMessageSink)(const char* file, int line, const char* message, void* context);
}

// Registers the sink that receives every message from now on (NULL: none again).
QK_EXPORT_C void QvSetMessageSink(QvMessageSink sink, void* context);

QK_EXPORT void postReadError(QvReader* reader, const char* format, ...);
QK_EXPORT void postDebugError(const char* operation, const char* format, ...);
// A message about a world that comes from no reader: `file` names the world or the file
// concerned.
QK_EXPORT void postWorldMessage(const char* file, int line, const char* format, ...);
