// Tests on URL texts shared by the kit and the plug-in: scheme and file markers, drive
// paths, the separator that starts a URL's fragment or query, and the target parameter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class QuelmResourceMgr;

namespace QuelmURLText {

// "http:", "ftp:", "mailto:", "gopher:" or "news:", in lower or upper case, anywhere.
bool HasSchemeMarker(std::string_view url);
// "file:" or "FILE:" anywhere.
bool HasFileMarker(std::string_view url);
// "X:\" at the start.
bool BeginsWithDrive(std::string_view text);
// ".WRL", ".CGI", ".WRZ" or ".RWX", in lower or upper case.
bool NamesWorld(std::string_view url);

// A URL cut at its first '#', else its first '?', else its first blank.
struct Split {
    std::string head;       // the text before the separator
    bool separated = false; // a separator was found
    char separator = '\0';
    std::string tail;       // the text after the separator
};
Split SplitAtSeparator(std::string_view url);

// Where the parameter `key` (such as "target=") starts: at the start of the text or after
// one of "?&;# ", never inside a word; npos when it is not there.
std::size_t FindTargetParameter(std::string_view url, const char* key);
bool HasTargetParameter(std::string_view url);

// Combines a base and a relative URL without the browser (the kit's six rules). False
// when no rule gives a result, and then `result` is untouched.
bool Resolve(QuelmResourceMgr* resources, std::string_view base, std::string_view relative, std::string& result);

}  // namespace QuelmURLText
