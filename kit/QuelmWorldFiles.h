// The one rule for the local files a world names (its inline worlds, textures, sprites,
// backdrops, sounds, animations and the files its anchors lead to), whoever opens them:
// with the setting VOK_FILE_ROOT (a folder) only files inside that folder, every link on
// the way resolved first; without it any local file. A refused file is reported through
// the world's message sink.
#pragma once

#include <string>

#include "kit/QkExport.h"

class QuelmStreamFile;

// True when a world may open the local file at `path` (a Windows path). A file that
// does not exist is not refused (opening it fails as it would).
QK_EXPORT bool QuelmWorldFileAllowed(const std::string& path);

// Opens the file for reading into `stream` when the rule allows it; false when it was
// refused or could not be opened.
QK_EXPORT bool QuelmOpenWorldFile(QuelmStreamFile& stream, const std::string& path);
