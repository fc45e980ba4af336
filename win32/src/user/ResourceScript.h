// The resource script: a small .rc-like text that describes a module's resources. The
// resource compiler (tools/rescomp) checks it and embeds it with the files it names; the
// layer parses it again when the module's table registers. The format is described at the
// top of tools/rescomp.cpp.
#pragma once

#include "Resources.h"

#include <string>
#include <utility>
#include <vector>

namespace win32 {

struct ScriptFileRef {
    ResourceKind kind = ResourceKind::Data;
    ResourceName name;
    std::string path; // as written, relative to the script
};

struct ParsedScript {
    std::string module;
    std::vector<ScriptFileRef> files;
    std::vector<std::pair<ResourceName, MenuTemplate>> menus;
    std::vector<std::pair<ResourceName, DialogTemplate>> dialogs;
    std::vector<std::pair<UINT, std::string>> strings; // sorted by ID
    bool hasVersion = false;
    VersionTemplate version;
};

// Parses the whole script; on a fault answers false with "line N: what" in error.
bool ParseResourceScript(const std::string& text, ParsedScript* out, std::string* error);

}  // namespace win32
