/*
 * Keeps one process-wide work path and one output limit, which the decoders and converters read at
 * the time they run.
 */
#include "picture/ConverterSettings.h"

#include "picture/GzipInflater.h"

namespace picture {

namespace {

struct Settings {
    std::string workPath;
    uint64_t gzipLimit = kDefaultGzipOutputLimit;
};

Settings& Current()
{
    static Settings settings;
    return settings;
}

} // namespace

void ConverterSettings::SetWorkPath(const char* path) { Current().workPath = path ? path : ""; }

const std::string& ConverterSettings::WorkPath() { return Current().workPath; }

std::string ConverterSettings::WorkFile(const char* name)
{
    const std::string& path = Current().workPath;
    if (path.empty())
        return std::string();
    std::string file = path;
    // "C:\data" with "a.bmp" gives "C:\data\a.bmp"; a path that already ends in either slash gets
    // no second one.
    if (file.back() != '\\' && file.back() != '/')
        file += '\\';
    return file + name;
}

// Zero brings the default back, and PictureLimit follows the same value.
void ConverterSettings::SetGzipOutputLimit(uint64_t bytes) { Current().gzipLimit = bytes ? bytes : kDefaultGzipOutputLimit; }

uint64_t ConverterSettings::GzipOutputLimit() { return Current().gzipLimit; }

uint64_t ConverterSettings::PictureLimit() { return Current().gzipLimit; }

} // namespace picture
