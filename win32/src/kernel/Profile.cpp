// Ini files read with Win32's rules: sections and keys without regard to case, values
// trimmed and unquoted, defaults, truncation and double-NUL lists.
#include "common/CodePage.h"
#include "PathMap.h"
#include "win32/kernel.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>

using namespace win32;

namespace {

struct IniEntry {
    std::string key;
    std::string value;
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

// Removes one pair of matching quotes. A lone quote or a mismatched pair stays. The value is
// trimmed before it comes here, so blanks inside the quotes survive: " x " in quotes keeps both.
std::string Unquote(std::string v)
{
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        return v.substr(1, v.size() - 2);
    return v;
}

std::string ProfilePath(LPCSTR file)
{
    std::string name = file ? file : "win.ini";
    // A bare name is sought in the Windows directory, not the current one. A name with a separator
    // or drive, such as ".\app.ini", goes through MapPath and starts at the current directory.
    if (name.find_first_of("\\/:") == std::string::npos)
        return FindInFolder(WindowsDirectoryPosix(), name);
    std::string posix;
    return MapPath(name, posix) ? posix : std::string();
}

// Sections of the same name count as one, in the order of the file.
std::vector<IniSection> ReadIni(LPCSTR file)
{
    std::vector<IniSection> sections;
    std::string path = ProfilePath(file);
    // A path that cannot be mapped, like a missing or unreadable file below, gives no sections, so
    // callers fall back to their defaults.
    if (path.empty())
        return sections;
    // Only a regular file is read: a pipe or a device named as an ini file would never end.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return sections;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return sections;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A UTF-8 byte order mark would hide the '[' of a section on the first line, and its keys
    // would be lost.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    IniSection* current = nullptr;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find('\n', i);
        if (j == std::string::npos)
            j = text.size();
        // Trimming also removes the '\r' of Windows line ends.
        std::string line = Trim(std::string_view(text).substr(i, j - i));
        i = j + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // The count is close - 1 because the text starts after the bracket: in "[ab]" the ']'
            // is at 3 and two characters are taken. Without a ']' the name runs to the end of the
            // line.
            std::string name = Trim(std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            current = nullptr;
            for (IniSection& s : sections)
                if (EqualNoCase(s.name, name))
                    current = &s;
            if (!current) {
                // Growing the vector can move the sections, so the pointer is taken again right
                // after.
                sections.push_back(IniSection{name, {}});
                current = &sections.back();
            }
            continue;
        }
        // Entries before the first section header belong to no section and are dropped.
        if (!current)
            continue;
        size_t eq = line.find('=');
        IniEntry e;
        // A line without '=' becomes a key with an empty value, since the whole line is taken when
        // eq is npos.
        e.key = Trim(std::string_view(line).substr(0, eq));
        if (eq != std::string::npos)
            e.value = Unquote(Trim(std::string_view(line).substr(eq + 1)));
        current->entries.push_back(std::move(e));
    }
    return sections;
}

// The result points into the caller's vector, which must outlive it.
const IniSection* FindSection(const std::vector<IniSection>& sections, std::string_view name)
{
    for (const IniSection& s : sections)
        if (EqualNoCase(s.name, name))
            return &s;
    return nullptr;
}

// Reads the file afresh on each call, so changes on disk are seen at once. The first of several
// equal keys wins, and "key=" yields an empty string, which is distinct from no value.
std::optional<std::string> FindValue(LPCSTR section, LPCSTR key, LPCSTR file)
{
    std::vector<IniSection> sections = ReadIni(file);
    if (const IniSection* s = FindSection(sections, section))
        for (const IniEntry& e : s->entries)
            if (EqualNoCase(e.key, key))
                return e.value;
    return std::nullopt;
}

// A list of names, each terminated, and one more terminator; cut as Win32 cuts it.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    std::string list;
    for (const std::string& n : names) {
        list += n;
        list += '\0';
    }
    // The names "a" and "bc" make 5 bytes with their terminators, so they need a buffer of 6 and
    // return 5.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        // An empty list still ends in two terminators when there is room, for callers that look
        // for the pair.
        if (list.empty() && size > 1)
            buffer[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // In a buffer of 5 the same list is cut to 3 bytes, 'a', NUL and 'b', followed by two
    // terminators, and 3 is returned.
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// Repeated keys are listed once, in the spelling met first.
void AddUnique(std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (EqualNoCase(n, name))
            return;
    names.push_back(name);
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size, LPCSTR file)
{
    if (!buffer || size == 0)
        return 0;
    if (!section) {
        std::vector<std::string> names;
        for (const IniSection& s : ReadIni(file))
            AddUnique(names, s.name);
        return CopyList(names, buffer, size);
    }
    if (!key) {
        std::vector<std::string> names;
        std::vector<IniSection> sections = ReadIni(file);
        if (const IniSection* s = FindSection(sections, section))
            for (const IniEntry& e : s->entries)
                AddUnique(names, e.key);
        return CopyList(names, buffer, size);
    }
    std::optional<std::string> value = FindValue(section, key, file);
    if (!value) {
        std::string d = defaultValue ? defaultValue : "";
        while (!d.empty() && IsBlank(d.back()))
            d.pop_back();
        // The error is set although the default is returned, so a caller can tell it from a stored
        // value with the same text.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return static_cast<DWORD>(CopyCut(d, buffer, size));
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(CopyCut(*value, buffer, size));
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file)
{
    if (!section || !key)
        return static_cast<UINT>(defaultValue);
    std::optional<std::string> value = FindValue(section, key, file);
    // An empty value gives the default, but text without leading digits, such as "abc", gives 0.
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    // Leading digits after an optional sign; anything else ends the number (none gives 0).
    const std::string& v = *value;
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        negative = v[i++] == '-';
    uint32_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = n * 10 + static_cast<uint32_t>(v[i] - '0');
    // Unsigned arithmetic wraps instead of overflowing: "-5" returns 4294967291, which reads as -5
    // in an INT, and "4294967297" returns 1.
    return negative ? 0u - n : n;
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size)
{
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, "win.ini");
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue)
{
    return GetPrivateProfileIntA(section, key, defaultValue, "win.ini");
}
