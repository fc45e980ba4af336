// VERSION: the version block of a module as a VS_VERSIONINFO tree (ANSI form): each node is
// a length, a value length, a type, a key, then its value and its children, each on a
// 4-byte boundary.
#include "common/CodePage.h"
#include "ModuleFile.h"
#include "win32/kernel.h"
#include "win32/version.h"

#include <cstring>
#include <string>
#include <vector>

using namespace win32;

namespace {

// Builds version blocks from module templates and looks values up in them. Building goes from the
// leaves up: each level is laid out in its own string and handed to Node as the finished children
// of the level above. The size query and the data query each build the block afresh through
// BlockOf, so they agree on its size. VerQueryValueA works on the caller's copy alone and walks it
// by the lengths stored in the nodes.
constexpr size_t kMaxBlock = 0xFFFF;

void Align(std::string& b)
{
    while (b.size() % 4)
        b += '\0';
}

// Stores the low 16 bits, low byte first, over bytes that must already exist. Larger lengths would
// be cut, but BlockOf rejects a block above kMaxBlock, and no nested node is longer than its root.
void PutWord(std::string& b, size_t at, size_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Appends a node; 'children' are already laid out.
void Node(std::string& out, const std::string& key, const std::string& value, size_t valueLength, bool text,
          const std::string& children)
{
    // Alignment counts from the start of 'out'. Children built in another string stay aligned
    // because the padding before them makes their new offset a multiple of 4 too.
    Align(out);
    size_t start = out.size();
    // The three header words are reserved now and filled in last, when the length is known. A
    // "Translation" node with one pair takes 6 + 12 bytes, padded to 20, plus 4 of value: length
    // 24, value length 4.
    out.append(6, '\0');
    out += key;
    out += '\0';
    Align(out);
    out += value;
    Align(out);
    out += children;
    PutWord(out, start, out.size() - start);
    PutWord(out, start + 2, valueLength);
    PutWord(out, start + 4, text ? 1 : 0);
}

// Writes 13 fields of 4 bytes, low byte first, whatever the host's byte order. The 52 bytes must
// match the value length BuildBlock gives the root.
std::string FixedInfo(const VersionTemplate& v)
{
    DWORD fields[13] = {VS_FFI_SIGNATURE,    VS_FFI_STRUCVERSION, v.fileVersionMS, v.fileVersionLS, v.productVersionMS,
                        v.productVersionLS, v.fileFlagsMask,      v.fileFlags,     v.fileOS,        v.fileType,
                        v.fileSubtype,      0,                    0};
    std::string s;
    for (DWORD f : fields)
        for (int k = 0; k < 4; ++k)
            s += static_cast<char>((f >> (8 * k)) & 0xFF);
    return s;
}

std::string BuildBlock(const VersionTemplate& v)
{
    std::string tables;
    for (const VersionTemplate::StringBlock& block : v.strings) {
        std::string strings;
        for (const auto& [name, text] : block.values) {
            // The terminator is part of the value and is counted in its length, so a query returns
            // a C string.
            std::string value = text + '\0';
            Node(strings, name, value, value.size(), true, "");
        }
        Node(tables, block.key, "", 0, true, strings);
    }
    std::string children;
    if (!v.strings.empty())
        Node(children, "StringFileInfo", "", 0, true, tables);
    if (!v.translations.empty()) {
        std::string pairs;
        for (auto [language, codePage] : v.translations) {
            pairs += static_cast<char>(language & 0xFF);
            pairs += static_cast<char>(language >> 8);
            pairs += static_cast<char>(codePage & 0xFF);
            pairs += static_cast<char>(codePage >> 8);
        }
        std::string translation;
        Node(translation, "Translation", pairs, pairs.size(), false, "");
        Node(children, "VarFileInfo", "", 0, true, translation);
    }
    std::string root;
    Node(root, "VS_VERSION_INFO", FixedInfo(v), 52, false, children);
    return root;
}

// On failure the last error tells an unknown module, a module without version data and an
// oversized block apart; both public queries rely on this.
bool BlockOf(LPCSTR file, std::string& block)
{
    const ModuleRecord* m = ModuleOfFile(file);
    if (!m) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (!m->version) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    block = BuildBlock(*m->version);
    if (block.size() > kMaxBlock) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

struct Parsed {
    size_t start = 0, end = 0; // the node's bytes
    size_t value = 0, valueLength = 0;
    size_t children = 0;
    std::string key;
    bool text = false;
};

WORD Word(const BYTE* b, size_t at)
{
    return static_cast<WORD>(b[at] | (b[at + 1] << 8));
}

// Reads the node at 'at', which must lie within [at, limit).
bool Parse(const BYTE* b, size_t at, size_t limit, Parsed& n)
{
    // The header must fit before it is read, and the stored length must stay within the parent. A
    // length below 6 is refused, which also guarantees that a walk over siblings moves forward.
    if (at + 6 > limit)
        return false;
    size_t length = Word(b, at);
    if (length < 6 || at + length > limit)
        return false;
    n.start = at;
    n.end = at + length;
    n.valueLength = Word(b, at + 2);
    n.text = Word(b, at + 4) == 1;
    size_t k = at + 6;
    while (k < n.end && b[k])
        ++k;
    if (k >= n.end)
        return false;
    n.key.assign(reinterpret_cast<const char*>(b + at + 6), k - (at + 6));
    // Skips the terminator and rounds up to 4. For the root, the 15-letter key starts at 6 and
    // ends at 21, so the value is at 24 and, after 52 bytes, the children at 76.
    n.value = (k + 1 + 3) & ~static_cast<size_t>(3);
    if (n.value + n.valueLength > n.end)
        return false;
    n.children = (n.value + n.valueLength + 3) & ~static_cast<size_t>(3);
    return true;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    std::string block;
    return BlockOf(file, block) ? static_cast<DWORD>(block.size()) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR file, DWORD, DWORD size, LPVOID data)
{
    std::string block;
    if (!data || !size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!BlockOf(file, block))
        return FALSE;
    size_t n = block.size() < size ? block.size() : size;
    // A short buffer gets the head of the block, its length cut to what it holds.
    if (n < block.size())
        PutWord(block, 0, n);
    std::memcpy(data, block.data(), n);
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* value, UINT* length)
{
    if (value)
        *value = nullptr;
    if (length)
        *length = 0;
    if (!block || !subBlock || !value || !length)
        return FALSE;
    const BYTE* b = static_cast<const BYTE*>(block);
    Parsed node;
    if (!Parse(b, 0, Word(b, 0), node))
        return FALSE;
    std::string path = subBlock;
    size_t i = 0;
    while (i < path.size()) {
        // Runs of backslashes count as one separator, and a path of backslashes alone selects the
        // root with its fixed info.
        while (i < path.size() && path[i] == '\\')
            ++i;
        if (i >= path.size())
            break;
        size_t j = path.find('\\', i);
        if (j == std::string::npos)
            j = path.size();
        std::string want = path.substr(i, j - i);
        i = j;
        bool found = false;
        Parsed child;
        for (size_t at = node.children; at < node.end;) {
            if (!Parse(b, at, node.end, child))
                break;
            if (EqualNoCase(child.key, want)) {
                found = true;
                break;
            }
            // Siblings start on 4-byte boundaries, but a node's length leaves out the padding
            // after it.
            at = (child.end + 3) & ~static_cast<size_t>(3);
        }
        if (!found)
            return FALSE;
        node = child;
    }
    // Nodes that merely group others have no value and fail here. Otherwise the result points into
    // the caller's block, so it lasts only as long as that block.
    if (node.valueLength == 0)
        return FALSE;
    *value = const_cast<BYTE*>(b + node.value);
    *length = static_cast<UINT>(node.valueLength);
    return TRUE;
}
