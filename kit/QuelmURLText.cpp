/*
 * Classifies URL texts by searching for fixed markers, cuts them at a separator and joins relative
 * names to a base. Resolve tries its rules in order and the first that fits decides: a relative
 * name that is already absolute, a drive base, a base cut at its last slash, and last a file URL
 * taken through its local name and back. The searches are case-sensitive, so each accepted
 * spelling is listed.
 */
#include "kit/QuelmURLText.h"

#include "kit/QuelmResourceMgr.h"

namespace QuelmURLText {

namespace {

bool ContainsAny(std::string_view text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts) {
        if (text.find(part) != std::string_view::npos)
            return true;
    }
    return false;
}

// The kit's conversions write into buffers of their own sizes; these are larger.
constexpr std::size_t kConversionSize = 4096;

bool ResolveOnce(QuelmResourceMgr* resources, std::string_view base, std::string_view relative, std::string& result,
                 bool viaLocalFile)
{
    if (HasSchemeMarker(relative) || HasFileMarker(relative) || BeginsWithDrive(relative)) {
        result = relative;
        return true;
    }
    if (BeginsWithDrive(base)) {
        // A drive path always holds the separator after its drive.
        const std::size_t separator = base.find_last_of("\\/");
        // Base "C:\a\b.wrl" with "c.wrl" gives "C:\a\c.wrl".
        result = std::string(base.substr(0, separator + 1)).append(relative);
        return true;
    }
    // An empty relative name over a base with no scheme marker skips the slash rule and is left to
    // the file rule; over a base with one, it gives the base's directory.
    const bool emptyOverPlainBase = relative.empty() && !HasSchemeMarker(base);
    if (!emptyOverPlainBase && base.find("file") == std::string_view::npos) {
        // A base without any '/' has no directory to keep.
        const std::size_t slash = base.rfind('/');
        result = slash == std::string_view::npos ? std::string() : std::string(base.substr(0, slash + 1));
        result.append(relative);
        return true;
    }
    if (!viaLocalFile || !resources || base.find("file:") == std::string_view::npos)
        return false;
    // Over the local file name and back: once, the local name holds no file URL.
    std::string baseText(base);
    std::string local(kConversionSize, '\0');
    resources->ConvertURLtoLocalFile(baseText.c_str(), local.data());
    // The buffer was sized for the call, so it is cut back to the text before the first
    // terminator.
    local.resize(local.find('\0'));
    std::string inner;
    // Passing false limits the recursion to one level, and collecting into inner keeps result
    // untouched on failure.
    if (local.empty() || !ResolveOnce(resources, local, relative, inner, false))
        return false;
    std::string url(kConversionSize, '\0');
    resources->ConvertLocalFiletoURL(inner.c_str(), url.data());
    url.resize(url.find('\0'));
    // The conversion cuts what it cannot hold: a URL that fills it may be cut, and is not given.
    if (url.empty() || url.size() >= static_cast<std::size_t>(QK_URL_SIZE - 1))
        return false;
    result = url;
    return true;
}

}  // namespace

bool HasSchemeMarker(std::string_view url)
{
    return ContainsAny(url, {"http:", "HTTP:", "ftp:", "FTP:", "mailto:", "MAILTO:", "gopher:", "GOPHER:", "news:",
                             "NEWS:"});
}

bool HasFileMarker(std::string_view url) { return ContainsAny(url, {"file:", "FILE:"}); }

bool BeginsWithDrive(std::string_view text)
{
    // The size test comes first because a view has no terminator to stop the indexing.
    return text.size() >= 3 && text[0] && text[1] == ':' && text[2] == '\\';
}

bool NamesWorld(std::string_view url)
{
    return ContainsAny(url, {".WRL", ".wrl", ".CGI", ".cgi", ".WRZ", ".wrz", ".RWX", ".rwx"});
}

Split SplitAtSeparator(std::string_view url)
{
    Split split;
    // The order of the searches decides, not the position in the text: "a?b#c" is cut at '#',
    // giving "a?b" and "c".
    std::size_t at = url.find('#');
    if (at == std::string_view::npos)
        at = url.find('?');
    if (at == std::string_view::npos)
        at = url.find(' ');
    if (at == std::string_view::npos) {
        split.head = url;
        return split;
    }
    split.head = url.substr(0, at);
    split.separated = true;
    split.separator = url[at];
    split.tail = url.substr(at + 1);
    return split;
}

std::size_t FindTargetParameter(std::string_view url, const char* key)
{
    const std::string_view separators = "?&;# ";
    // A hit inside a word is passed over and the search resumes one character later: in
    // "?mytarget=x&target=y" the first "target=" follows 'y' and is rejected, the second follows
    // '&' and is returned.
    for (std::size_t at = url.find(key); at != std::string_view::npos; at = url.find(key, at + 1)) {
        if (at == 0 || separators.find(url[at - 1]) != std::string_view::npos)
            return at;
    }
    return std::string_view::npos;
}

bool HasTargetParameter(std::string_view url)
{
    return FindTargetParameter(url, "target=") != std::string_view::npos ||
           FindTargetParameter(url, "TARGET=") != std::string_view::npos;
}

bool Resolve(QuelmResourceMgr* resources, std::string_view base, std::string_view relative, std::string& result)
{
    return ResolveOnce(resources, base, relative, result, true);
}

}  // namespace QuelmURLText
