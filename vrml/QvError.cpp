#include "vrml/QvError.h"

#include "vrml/QvReader.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

QvMessageSink g_sink = nullptr;
void* g_sinkContext = nullptr;

std::string Format(const char* format, va_list args)
{
    // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the second
    // pass.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void Deliver(const char* file, int line, const char* format, va_list args)
{
    if (!g_sink)
        return;
    const std::string text = Format(format, args);
    // The text dies when this returns, so the sink must copy what it keeps.
    g_sink(file ? file : "", line, text.c_str(), g_sinkContext);
}

}  // namespace

void QvSetMessageSink(QvMessageSink sink, void* context)
{
    g_sink = sink;
    g_sinkContext = context;
}

void postReadError(QvReader* reader, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Deliver(reader ? reader->getFileName() : "", reader ? reader->getLineNumber() : 0, format, args);
    va_end(args);
}

void postDebugError(const char* operation, const char* format, ...)
{
    if (!g_sink)
        return;
    va_list args;
    va_start(args, format);
    const std::string text = std::string(operation ? operation : "") + ": " + Format(format, args);
    va_end(args);
    g_sink("", 0, text.c_str(), g_sinkContext);
}

void postWorldMessage(const char* file, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Deliver(file, line, format, args);
    va_end(args);
}
