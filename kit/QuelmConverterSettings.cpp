/*
 * Keeps the work path and the gzip limit in one static record that is built on first use and
 * shared by the static setters and getters.
 */
#include "kit/QuelmConverterSettings.h"

namespace {

struct Settings {
    std::string workPath;
    uint64_t gzipLimit = QuelmConverterSettings::kDefaultGzipOutputLimit;
};

Settings& Current()
{
    static Settings settings;
    return settings;
}

}  // namespace

void QuelmConverterSettings::SetWorkPath(const char* path) { Current().workPath = path ? path : ""; }

const std::string& QuelmConverterSettings::WorkPath() { return Current().workPath; }

std::string QuelmConverterSettings::WorkFile(const char* name)
{
    const std::string& path = Current().workPath;
    if (path.empty())
        return std::string();
    std::string file = path;
    if (file.back() != '\\' && file.back() != '/')
        file += '\\';
    return file + name;
}

void QuelmConverterSettings::SetGzipOutputLimit(uint64_t bytes)
{
    Current().gzipLimit = bytes ? bytes : kDefaultGzipOutputLimit;
}

uint64_t QuelmConverterSettings::GzipOutputLimit() { return Current().gzipLimit; }

uint64_t QuelmConverterSettings::PictureLimit() { return Current().gzipLimit; }
