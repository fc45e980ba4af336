/*
 * Splits, resolves and rebuilds URLs, and maps an absolute file: or http: URL to a local file
 * whose contents can be read. Resolve works on text alone: it brings both inputs into URL form,
 * splits them with SplitUrl, combines the parts and joins them again. Fetch goes through
 * LocalFile, which picks the root by scheme, decodes the path and hands the result to UnderRoot.
 * UnderRoot resolves links on both sides before comparing, so the checks on the URL's text are not
 * the last word. The only state is the pair of roots, and an empty root turns its scheme off.
 */
#include "host/UrlResolver.h"

#include "win32/testing_kernel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace host {

namespace {

namespace fs = std::filesystem;

// Longer URLs are refused before any work is done on them.
constexpr std::size_t kLongestUrl = 64 * 1024;

// Takes its argument by value and edits that copy, so the caller's string keeps its case.
std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, so a byte above 0x7F must pass
    // through unsigned char where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Two characters are enough: "C:" and "C:dir" both match. "http:" does not, because its second
// character is a letter.
bool IsDrivePath(std::string_view text)
{
    return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

// Returns -1 for a character that is no hex digit; Decode relies on this to leave a malformed
// escape as it stands.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX becomes its byte; a '%' not followed by two hex digits stays as it is.
std::string Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound makes sure both digits exist: in "%41" at i = 0, 2 < 3 holds, while "%4" is
        // copied literally.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // The decoded byte goes straight to the output and is not scanned again, so
                // "%2541" becomes "%41", not "A".
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// RFC 3986, 5.2.4, walking the input once.
std::string RemoveDotSegments(const std::string& in)
{
    std::string out;
    // Drops the last segment together with its slash. With no slash left it empties the output, so
    // surplus ".." segments stop at the top instead of failing.
    auto popSegment = [&out] {
        const std::size_t slash = out.rfind('/');
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const std::string_view rest = std::string_view(in).substr(i);
        if (rest.starts_with("../")) {
            i += 3;
        } else if (rest.starts_with("./")) {
            i += 2;
        } else if (rest.starts_with("/./")) {
            // Skips two of the three characters, so the closing slash stays in the input and
            // begins the next segment. "/../" below skips three of four for the same reason:
            // "/a/b/../c" pops "/b", then appends "/c", giving "/a/c".
            i += 2;
        } else if (rest == "/.") {
            out += '/';
            i = n;
        } else if (rest.starts_with("/../")) {
            i += 3;
            popSegment();
        } else if (rest == "/..") {
            popSegment();
            out += '/';
            i = n;
        } else if (rest == "." || rest == "..") {
            i = n;
        } else {
            // The search starts past a leading slash, which belongs to the segment being copied.
            // Starting at the slash itself would find an empty segment and the loop would never
            // advance.
            std::size_t end = in.find('/', in[i] == '/' ? i + 1 : i);
            if (end == std::string::npos)
                end = n;
            out.append(in, i, end - i);
            i = end;
        }
    }
    return out;
}

// Splits at '/' and drops empty pieces, so "/a//b/" gives "a" and "b", and an empty path or "/"
// gives nothing.
std::vector<std::string> Segments(std::string_view path)
{
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            segments.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// A decoded path segment that names something other than one entry of a folder.
bool IsUnsafeSegment(const std::string& segment)
{
    // The explicit length 3 keeps the NUL in the search set; without it the literal would end
    // after the backslash.
    return segment == "." || segment == ".." || segment.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
}

// Compares whole path components, so "/srv/www2" is not inside "/srv/www" although the text begins
// alike. The folder itself counts as inside. Both paths must already be canonical, since ".." and
// links are not interpreted here.
bool Contains(const fs::path& folder, const fs::path& candidate)
{
    auto [f, c] = std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
    return f == folder.end();
}

}  // namespace

UrlParts SplitUrl(const std::string& url)
{
    UrlParts parts;
    std::size_t i = 0;
    if (!url.empty() && std::isalpha(static_cast<unsigned char>(url[0]))) {
        std::size_t j = 1;
        while (j < url.size() && (std::isalnum(static_cast<unsigned char>(url[j])) || url[j] == '+' || url[j] == '-' ||
                                  url[j] == '.'))
            ++j;
        // If the scan stops at anything but ':', i stays 0 and the characters are read again as
        // path, as in "models/a.wrl".
        if (j < url.size() && url[j] == ':' && j >= 2) {
            parts.scheme = Lower(url.substr(0, j));
            i = j + 1;
        }
    }
    if (url.compare(i, 2, "//") == 0) {
        parts.hasAuthority = true;
        std::size_t end = url.find_first_of("/?#", i + 2);
        if (end == std::string::npos)
            end = url.size();
        parts.authority = url.substr(i + 2, end - i - 2);
        i = end;
    }
    std::size_t end = url.find_first_of("?#", i);
    if (end == std::string::npos)
        end = url.size();
    parts.path = url.substr(i, end - i);
    i = end;
    if (i < url.size() && url[i] == '?') {
        // The flag is separate from the text so that "a?" keeps its empty query when JoinUrl
        // writes it back. The same holds for the authority and the fragment.
        parts.hasQuery = true;
        end = url.find('#', i);
        if (end == std::string::npos)
            end = url.size();
        parts.query = url.substr(i + 1, end - i - 1);
        i = end;
    }
    if (i < url.size() && url[i] == '#') {
        parts.hasFragment = true;
        parts.fragment = url.substr(i + 1);
    }
    return parts;
}

// Reverses SplitUrl by writing a delimiter wherever its flag is set, even when the text after it
// is empty.
std::string JoinUrl(const UrlParts& parts)
{
    std::string url;
    if (!parts.scheme.empty())
        url += parts.scheme + ":";
    if (parts.hasAuthority)
        url += "//" + parts.authority;
    url += parts.path;
    if (parts.hasQuery)
        url += "?" + parts.query;
    if (parts.hasFragment)
        url += "#" + parts.fragment;
    return url;
}

// Follows the reference resolution of RFC 3986, 5.2.2, after turning local paths into file: URLs.
// An error means an input was too long or the base has no scheme; no file is looked at.
Result<std::string> UrlResolver::Resolve(const std::string& base, const std::string& reference)
{
    if (base.size() > kLongestUrl || reference.size() > kLongestUrl)
        return Error{"URL longer than " + std::to_string(kLongestUrl) + " characters"};
    std::string ref = reference;
    std::replace(ref.begin(), ref.end(), '\\', '/');
    // A Windows path with its drive names a local file whatever the base.
    if (IsDrivePath(ref))
        ref = "file:///" + ref;

    // A local path as base stands for its file: URL.
    std::string baseUrl = base;
    if (IsDrivePath(baseUrl)) {
        std::replace(baseUrl.begin(), baseUrl.end(), '\\', '/');
        baseUrl = "file:///" + baseUrl;
    } else if (baseUrl.starts_with("/")) {
        baseUrl = FileUrlOf(baseUrl);
    }
    const UrlParts b = SplitUrl(baseUrl);
    if (b.scheme.empty())
        return Error{"base URL is not absolute: " + base};
    const UrlParts r = SplitUrl(ref);
    UrlParts t;
    // A reference with its own scheme takes nothing from the base, only its dot segments are
    // removed.
    if (!r.scheme.empty()) {
        t = r;
        t.path = RemoveDotSegments(r.path);
    } else {
        if (r.hasAuthority) {
            t.hasAuthority = true;
            t.authority = r.authority;
            t.path = RemoveDotSegments(r.path);
            t.hasQuery = r.hasQuery;
            t.query = r.query;
        } else {
            // An empty path means the base document itself: "#view" keeps the base's path and
            // query, while "?x" replaces the query.
            if (r.path.empty()) {
                t.path = b.path;
                t.hasQuery = r.hasQuery || b.hasQuery;
                t.query = r.hasQuery ? r.query : b.query;
            } else {
                if (r.path[0] == '/') {
                    t.path = RemoveDotSegments(r.path);
                } else {
                    // The reference replaces everything after the base's last slash. Base path
                    // "/a/b.wrl" with "../t.png" merges to "/a/../t.png" and reduces to "/t.png".
                    // If the base has no slash, rfind gives npos, and npos + 1 wraps to 0, so
                    // nothing of the base is kept.
                    std::string merged;
                    if (b.hasAuthority && b.path.empty())
                        merged = "/" + r.path;
                    else
                        merged = b.path.substr(0, b.path.rfind('/') + 1) + r.path;
                    t.path = RemoveDotSegments(merged);
                }
                t.hasQuery = r.hasQuery;
                t.query = r.query;
            }
            t.hasAuthority = b.hasAuthority;
            t.authority = b.authority;
        }
        t.scheme = b.scheme;
        // The base's fragment is never inherited, unlike its query.
        t.hasFragment = r.hasFragment;
        t.fragment = r.fragment;
    }
    return JoinUrl(t);
}

std::string UrlResolver::FileUrlOf(const std::string& posixPath)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : posixPath) {
        if (std::isalnum(c) || std::string_view("/-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// Returns the canonical path, with links resolved, so callers use the path that was checked.
// `what` only serves the error text.
Result<std::string> UrlResolver::UnderRoot(const std::string& root, const std::string& path, const char* what) const
{
    std::error_code error;
    const fs::path folder = fs::canonical(root, error);
    if (error)
        return Error{std::string("the folder served for ") + what + " URLs does not exist: " + root};
    // weakly_canonical accepts a path whose last parts do not exist, so an absent file passes here
    // and is reported by Fetch.
    const fs::path candidate = fs::weakly_canonical(path, error);
    if (error || !Contains(folder, candidate))
        return Error{std::string("refused: ") + path + " is outside the folder served for " + what + " URLs"};
    return candidate.string();
}

Result<std::string> UrlResolver::LocalFile(const std::string& url) const
{
    if (url.size() > kLongestUrl)
        return Error{"URL longer than " + std::to_string(kLongestUrl) + " characters"};
    const UrlParts parts = SplitUrl(url);
    if (parts.scheme == "http") {
        if (m_roots.httpRoot.empty())
            return Error{"http: URLs are not served (VOK_HTTP_ROOT is not set): " + url};
        if (!parts.hasAuthority || parts.authority.empty())
            return Error{"refused: http: URL without a host: " + url};
        std::string path = m_roots.httpRoot;
        bool first = true;
        // Splitting comes before decoding, so "a%2Fb" stays one segment and is refused for the
        // slash it holds rather than turning into two folders.
        for (const std::string& raw : Segments(parts.path)) {
            const std::string segment = Decode(raw);
            if (IsUnsafeSegment(segment) || (first && IsDrivePath(segment)))
                return Error{"refused: http: URL that climbs out of its folder or names an absolute path: " + url};
            path += "/" + segment;
            first = false;
        }
        return UnderRoot(m_roots.httpRoot, path, "http:");
    }
    if (parts.scheme == "file") {
        if (m_roots.fileRoot.empty())
            return Error{"file: URLs are not served here: " + url};
        if (!parts.authority.empty() && Lower(parts.authority) != "localhost")
            return Error{"refused: file: URL of another host: " + url};
        // Here the whole path is decoded first, so "%2e%2e" is seen as ".." by the segment checks
        // below. A NUL is refused because it would cut short the C string given to Win32MapPath.
        const std::string decoded = Decode(parts.path);
        if (decoded.find('\0') != std::string::npos)
            return Error{"refused: file: URL holding a NUL: " + url};
        std::string posix;
        std::string_view drivePath(decoded);
        if (drivePath.starts_with("/"))
            drivePath.remove_prefix(1);
        if (drivePath.size() >= 2 && std::isalpha(static_cast<unsigned char>(drivePath[0])) &&
            (drivePath[1] == ':' || drivePath[1] == '|')) {
            // A Windows path: mapped as the layer maps every file the kit opens.
            std::string windows(drivePath);
            // Older file: URLs write the drive as "C|": "/C|/a/b.wrl" becomes "C:\a\b.wrl".
            windows[1] = ':';
            std::replace(windows.begin(), windows.end(), '/', '\\');
            for (const std::string& segment : Segments(decoded))
                if (segment == "..")
                    return Error{"refused: file: URL that climbs out of its folder: " + url};
            char buffer[4096];
            const UINT length = Win32MapPath(windows.c_str(), buffer, sizeof buffer);
            // The length is checked before it is used, so assign cannot read past the buffer.
            if (length == 0 || length >= sizeof buffer)
                return Error{"file: URL naming no mapped drive: " + url};
            posix.assign(buffer, length);
        } else {
            if (!decoded.starts_with("/"))
                return Error{"refused: file: URL without an absolute path: " + url};
            for (const std::string& segment : Segments(decoded))
                if (segment == "..")
                    return Error{"refused: file: URL that climbs out of its folder: " + url};
            posix = decoded;
        }
        return UnderRoot(m_roots.fileRoot, posix, "file:");
    }
    if (parts.scheme.empty())
        return Error{"not an absolute URL: " + url};
    return Error{parts.scheme + ": URLs are not served: " + url};
}

// Returns the whole file or an error, never a part of it. A file of exactly `limit` bytes is
// accepted.
Result<std::string> UrlResolver::Fetch(const std::string& url, std::size_t limit) const
{
    Result<std::string> file = LocalFile(url);
    if (!file)
        return file;
    std::error_code error;
    if (!fs::is_regular_file(file.value(), error))
        return Error{"no such file: " + file.value() + " (for " + url + ")"};
    const auto size = fs::file_size(file.value(), error);
    if (error)
        return Error{"cannot read " + file.value() + ": " + error.message()};
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > limit)
        return Error{file.value() + " is larger than " + std::to_string(limit) + " bytes"};
    std::ifstream in(file.value(), std::ios::binary);
    if (!in)
        return Error{"cannot open " + file.value()};
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // Catches a file that shrank after its size was taken, which would otherwise leave zero bytes
    // at the end of the data.
    if (static_cast<std::size_t>(in.gcount()) != data.size())
        return Error{"cannot read " + file.value() + ": it ended early"};
    return data;
}

}  // namespace host
