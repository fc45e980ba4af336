// Finding the module that a file name stands for (VERSION and ExtractIconA read their
// resource tables).
#pragma once

#include "user/Resources.h"

namespace win32 {

// The module whose name or file has the file's last component (without regard to case),
// whose file is the one the path maps to, or, failing those, whose version block names the
// file as its OriginalFilename. nullptr when none.
const ModuleRecord* ModuleOfFile(LPCSTR file);

}  // namespace win32
