// What the picture converters need from the session: the directory of their work files
// (the kit's data path) and the most bytes gzip unpacking may produce. The resource
// manager sets them when it learns its data path and reads its settings.
#pragma once

#include <cstdint>
#include <string>

#include "kit/QkExport.h"

class QK_EXPORT QuelmConverterSettings {
public:
    static constexpr uint64_t kDefaultGzipOutputLimit = uint64_t(256) << 20;

    // The data path as the resource manager keeps it (ending with a backslash).
    static void SetWorkPath(const char* path);
    static const std::string& WorkPath();
    // A work file's full name: the work path followed by the file name; empty when no
    // work path is known.
    static std::string WorkFile(const char* name);

    // 0 restores the default.
    static void SetGzipOutputLimit(uint64_t bytes);
    static uint64_t GzipOutputLimit();
    // The most bytes of pixels a decoded or converted picture may take: the same setting
    // as the gzip output limit, so one number bounds what a small file can make.
    static uint64_t PictureLimit();
};
