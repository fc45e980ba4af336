// URLs of the stand-in browser: relative URLs read against a base, and the local file
// that serves a file: or http: URL. URLs come from worlds, so a URL is served only from
// inside the folders given: "..", encoded separators and links that lead out are refused.
#pragma once

#include <cstddef>
#include <string>

#include "win32/Result.h"

namespace host {

using vok::Error;
using vok::Result;

struct UrlParts {
    std::string scheme;     // lower case, without ':'; empty for a relative reference
    bool hasAuthority = false;
    std::string authority;
    std::string path;
    bool hasQuery = false;
    std::string query;
    bool hasFragment = false;
    std::string fragment;
};

// Splits a URL or relative reference into its parts (RFC 3986). A one-letter scheme is a
// drive letter, so "C:\dir\x.wrl" is a path, not a URL.
UrlParts SplitUrl(const std::string& url);
std::string JoinUrl(const UrlParts& parts);

class UrlResolver {
public:
    struct Roots {
        std::string fileRoot; // POSIX folder served for file: URLs; empty serves none
        std::string httpRoot; // POSIX folder served for http: URLs, whatever the host; empty serves none
    };

    explicit UrlResolver(Roots roots) : m_roots(std::move(roots)) {}

    // The absolute URL of `reference` read against the absolute URL `base`. Backslashes in
    // the reference are taken for slashes, as worlds written on Windows use them.
    static Result<std::string> Resolve(const std::string& base, const std::string& reference);
    // "file:///..." for an absolute POSIX path, with the characters a URL cannot hold encoded.
    static std::string FileUrlOf(const std::string& posixPath);

    // The POSIX file that serves an absolute file: or http: URL; query and fragment are not used.
    Result<std::string> LocalFile(const std::string& url) const;
    // The data of the file that serves `url`, at most `limit` bytes.
    Result<std::string> Fetch(const std::string& url, std::size_t limit) const;

    const Roots& roots() const { return m_roots; }
    void SetFileRoot(const std::string& folder) { m_roots.fileRoot = folder; }

private:
    Result<std::string> UnderRoot(const std::string& root, const std::string& path, const char* what) const;

    Roots m_roots;
};

}  // namespace host
