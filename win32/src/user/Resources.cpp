// Modules and their compiled-in resource tables: registration, GetModuleHandleA,
// GetModuleFileNameA, LoadStringA, FindResourceA and the lookups the other areas use.
#include "Resources.h"

#include "kernel/PathMap.h"
#include "ResourceScript.h"
#include "WindowRecord.h"
#include "win32/kernel.h"
#include "win32/resource_table.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <strings.h>
#include <unistd.h>

namespace win32 {

namespace {

// Pairs a table with its parsed script. The table is held by pointer, since that address
// identifies it on unregistering and its file bytes are never copied, so it must stay in memory
// until then.
struct Registered {
    const Win32ResourceTable* table;
    ParsedScript parsed;
};

// Handle and file name are set once on creation; the entry, string and version lists in the record
// are derived from the tables and are replaced whenever Rebuild runs.
struct Module {
    ModuleRecord record;
    std::vector<Registered> tables;
};

// A function-local static is built on first use, so tables may register from static constructors
// in whatever order they run. Holding modules by unique_ptr keeps record addresses stable while
// the vector grows, and nothing here erases a module, so indexes stay valid too.
std::vector<std::unique_ptr<Module>>& Modules()
{
    static std::vector<std::unique_ptr<Module>> modules;
    return modules;
}

// Handles are made-up numbers, not load addresses: index 0 gives 0x400000 and index 2 gives
// 0x420000. They must not be dereferenced.
HMODULE HandleOfIndex(size_t i)
{
    return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000 + i * 0x10000));
}

// A path that cannot be resolved comes back unchanged, so callers get a usable name even on
// failure.
std::string RealPath(const std::string& path)
{
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf))
        return buf;
    return path;
}

std::string MainProgramPath()
{
    char buf[PATH_MAX];
    // readlink writes no terminator, hence the byte held back for the zero stored below.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    buf[n] = 0;
    return buf;
}

// Splits on both separators because callers pass POSIX paths as well as Windows ones.
std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Finds the module for a file or creates it. The main program is put in first whatever was asked
// for, which keeps index 0 and its handle reserved for it even when a library registers earlier.
// With main set, file is ignored.
Module* ModuleOfFile(const std::string& file, bool main)
{
    auto& mods = Modules();
    if (mods.empty()) {
        // The main program is always the first module.
        auto m = std::make_unique<Module>();
        std::string exe = RealPath(MainProgramPath());
        m->record.handle = HandleOfIndex(0);
        m->record.fileName = WindowsFormOfPath(exe);
        m->record.name = BaseName(exe);
        mods.push_back(std::move(m));
    }
    if (main)
        return mods.front().get();
    std::string windows = WindowsFormOfPath(file);
    // Both sides are in Windows form and compared without case, so paths differing only in case
    // share one module.
    for (auto& m : mods)
        if (strcasecmp(m->record.fileName.c_str(), windows.c_str()) == 0)
            return m.get();
    auto m = std::make_unique<Module>();
    // The size before the push is the index the new module is about to get.
    m->record.handle = HandleOfIndex(mods.size());
    m->record.fileName = windows;
    m->record.name = BaseName(file);
    mods.push_back(std::move(m));
    return mods.back().get();
}

Module* FindModule(HMODULE h)
{
    // Called only for its side effect: it makes sure the main program exists, so a null handle
    // matches it as the first element below.
    ModuleOfFile(std::string(), true);
    for (auto& m : Modules())
        if (!h || m->record.handle == h)
            return m.get();
    return nullptr;
}

// Rebuilds the lookup lists of a module from its registered tables.
void Rebuild(Module& m)
{
    // Clearing the lists invalidates pointers to entries and strings handed out earlier, and an
    // HRSRC may then name a different entry, since it holds only positions.
    ModuleRecord& r = m.record;
    r.entries.clear();
    r.strings.clear();
    r.version.reset();
    for (Registered& reg : m.tables) {
        // Tables are applied in registration order, so a later one that names the module or
        // carries a version overrides the earlier.
        if (!reg.parsed.module.empty())
            r.name = reg.parsed.module;
        for (const ScriptFileRef& f : reg.parsed.files) {
            ResourceEntry e;
            e.kind = f.kind;
            e.name = f.name;
            for (unsigned long i = 0; i < reg.table->fileCount; ++i)
                if (reg.table->files[i].path && f.path == reg.table->files[i].path) {
                    e.bytes = reg.table->files[i].bytes;
                    e.size = reg.table->files[i].size;
                }
            // A file the script names but the table has no bytes for is left out, so a lookup
            // reports it as not found.
            if (e.bytes)
                r.entries.push_back(e);
        }
        for (auto& mp : reg.parsed.menus) {
            ResourceEntry e;
            e.kind = ResourceKind::Menu;
            e.name = mp.first;
            e.menu = std::make_shared<MenuTemplate>(mp.second);
            r.entries.push_back(e);
        }
        for (auto& dp : reg.parsed.dialogs) {
            ResourceEntry e;
            e.kind = ResourceKind::Dialog;
            e.name = dp.first;
            e.dialog = std::make_shared<DialogTemplate>(dp.second);
            r.entries.push_back(e);
        }
        r.strings.insert(r.strings.end(), reg.parsed.strings.begin(), reg.parsed.strings.end());
        if (reg.parsed.hasVersion)
            r.version = std::make_shared<VersionTemplate>(reg.parsed.version);
    }
    // The binary search in FindStringResource needs ID order across all tables. Stability keeps
    // equal IDs in registration order, so if two tables both define 100, the first registered
    // wins.
    std::stable_sort(r.strings.begin(), r.strings.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

}  // namespace

std::string WindowsFormOfPath(const std::string& posixPath)
{
    // The drive mapping decides when it holds the path; C: is the root otherwise.
    std::string mapped = WindowsPathOf(posixPath);
    if (!mapped.empty())
        return mapped;
    std::string out = "C:";
    // A relative path gets the root backslash added: "a/b" becomes "C:\a\b", while "/a/b" already
    // brings its own.
    if (posixPath.empty() || posixPath[0] != '/')
        out += '\\';
    for (char c : posixPath)
        out += c == '/' ? '\\' : c;
    return out;
}

const ModuleRecord* FindModuleRecord(HMODULE module)
{
    Module* m = FindModule(module);
    return m ? &m->record : nullptr;
}

std::vector<const ModuleRecord*> AllModules()
{
    ModuleOfFile(std::string(), true);
    std::vector<const ModuleRecord*> out;
    for (auto& m : Modules())
        out.push_back(&m->record);
    return out;
}

const ResourceEntry* FindResourceEntry(HMODULE module, ResourceKind kind, LPCSTR name)
{
    const ModuleRecord* m = FindModuleRecord(module);
    if (!m || !name)
        return nullptr;
    ResourceName n = ResourceName::From(name);
    // A linear scan in which the first match wins, so for a duplicate kind and name the earlier
    // registered table is used.
    for (const ResourceEntry& e : m->entries)
        if (e.kind == kind && e.name == n)
            return &e;
    return nullptr;
}

const std::string* FindStringResource(HMODULE module, UINT id)
{
    const ModuleRecord* m = FindModuleRecord(module);
    if (!m)
        return nullptr;
    auto it = std::lower_bound(m->strings.begin(), m->strings.end(), id, [](auto& e, UINT v) { return e.first < v; });
    return it != m->strings.end() && it->first == id ? &it->second : nullptr;
}

const MenuTemplate* FindMenuTemplate(HMODULE module, LPCSTR name)
{
    const ResourceEntry* e = FindResourceEntry(module, ResourceKind::Menu, name);
    return e ? e->menu.get() : nullptr;
}

const DialogTemplate* FindDialogTemplate(HMODULE module, LPCSTR name)
{
    const ResourceEntry* e = FindResourceEntry(module, ResourceKind::Dialog, name);
    return e ? e->dialog.get() : nullptr;
}

const VersionTemplate* FindVersionTemplate(HMODULE module)
{
    const ModuleRecord* m = FindModuleRecord(module);
    return m ? m->version.get() : nullptr;
}

}  // namespace win32

using namespace win32;

void Win32RegisterResourceTable(const Win32ResourceTable* table)
{
    if (!table || !table->script)
        return;
    Dl_info info{};
    struct link_map* map = nullptr;
    bool main = true;
    std::string file;
    // The dynamic linker gives the main program an empty name in its link map, so only a non-empty
    // name marks a library. If the lookup fails, the table counts as the main program's.
    if (dladdr1(table, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) && map && map->l_name
        && map->l_name[0]) {
        main = false;
        file = RealPath(map->l_name);
    }
    Registered reg{table, {}};
    std::string error;
    // Parsing comes before the module lookup, so a faulty script neither creates a module nor
    // changes one.
    if (!ParseResourceScript(std::string(table->script, table->scriptSize), &reg.parsed, &error))
        return; // the compiler checked it; a damaged table carries no resources
    Module* m = ModuleOfFile(file, main);
    m->tables.push_back(std::move(reg));
    Rebuild(*m);
}

void Win32UnregisterResourceTable(const Win32ResourceTable* table)
{
    for (auto& m : Modules()) {
        auto& t = m->tables;
        auto it = std::remove_if(t.begin(), t.end(), [table](const Registered& r) { return r.table == table; });
        if (it != t.end()) {
            // The module stays listed even with no tables left, because removing it would shift
            // the indexes behind later handles.
            t.erase(it, t.end());
            Rebuild(*m);
        }
    }
}

HMODULE GetModuleHandleA(LPCSTR name)
{
    if (!name)
        return FindModule(nullptr)->record.handle;
    std::string want = BaseName(name);
    // A bare name is taken as a library: "user32" looks for "user32.dll". The loop also compares
    // the unextended name with the file name, which lets "game" find a program file called just
    // "game".
    if (want.find('.') == std::string::npos)
        want += ".dll";
    for (const ModuleRecord* m : AllModules()) {
        std::string file = BaseName(m->fileName);
        if (strcasecmp(m->name.c_str(), want.c_str()) == 0 || strcasecmp(file.c_str(), BaseName(name).c_str()) == 0)
            return m->handle;
    }
    SetError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buf, DWORD size)
{
    const ModuleRecord* m = FindModuleRecord(module);
    if (!m) {
        SetError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!buf || size == 0) {
        SetError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string& f = m->fileName;
    // Equality counts as too small because the terminator needs a byte: an 8-character path with
    // size 8 copies 7 characters and returns 8.
    if (f.size() >= size) {
        std::memcpy(buf, f.data(), size - 1);
        buf[size - 1] = 0;
        SetError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buf, f.c_str(), f.size() + 1);
    return static_cast<DWORD>(f.size());
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buf, int max)
{
    if (!FindModuleRecord(instance)) {
        SetError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const std::string* s = FindStringResource(instance, id);
    if (!s) {
        SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
        if (buf && max > 0)
            buf[0] = 0;
        return 0;
    }
    if (!buf)
        return 0;
    if (max == 0) {
        // Win32 hands out a read-only pointer to the resource itself.
        const char* p = s->c_str();
        // Here buf is storage for a pointer, so it must have room for one. The text stays owned by
        // the module record and is valid until its next rebuild.
        std::memcpy(buf, &p, sizeof p);
        return static_cast<int>(s->size());
    }
    if (max < 0)
        return 0;
    // One byte is kept for the terminator: "Hello" with max 5 stores "Hell" and returns 4.
    int n = std::min(static_cast<int>(s->size()), max - 1);
    std::memcpy(buf, s->data(), static_cast<size_t>(n));
    buf[n] = 0;
    return n;
}

// HRSRC values: ((module index + 1) << 16 | entry index + 1) << 2.
static ResourceKind KindOfType(LPCSTR type, bool* ok)
{
    *ok = true;
    // Only integer types are recognised; a type given as a string is refused. Where two numbers
    // share a kind, either finds the same entry.
    if (IS_INTRESOURCE(type)) {
        switch (reinterpret_cast<uintptr_t>(type)) {
        case 1:
        case 12:
            return ResourceKind::Cursor;
        case 2:
            return ResourceKind::Bitmap;
        case 3:
        case 14:
            return ResourceKind::Icon;
        case 4:
            return ResourceKind::Menu;
        case 5:
            return ResourceKind::Dialog;
        case 10:
            return ResourceKind::Data;
        default:
            break;
        }
    }
    *ok = false;
    // Merely a filler value; callers must test ok first.
    return ResourceKind::Data;
}

// Decodes an HRSRC and checks it against the current lists. A null module skips the ownership
// check, which LockResource relies on as it receives no module.
static const ResourceEntry* EntryOf(HMODULE module, HRSRC res, size_t* moduleIndex)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(res);
    if (!v || (v & 3))
        return nullptr;
    v >>= 2;
    // For example, 0x4000C shifts down to 0x10003, giving module 0 and entry 2. A zero field wraps
    // to a huge value and fails the range test below.
    size_t mi = (v >> 16) - 1, ei = (v & 0xFFFF) - 1;
    auto mods = AllModules();
    if (mi >= mods.size() || ei >= mods[mi]->entries.size())
        return nullptr;
    if (module && mods[mi]->handle != module)
        return nullptr;
    if (moduleIndex)
        *moduleIndex = mi;
    return &mods[mi]->entries[ei];
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    bool ok;
    ResourceKind kind = KindOfType(type, &ok);
    if (!ok) {
        SetError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const ModuleRecord* m = FindModuleRecord(module);
    if (!m) {
        SetError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const ResourceEntry* e = FindResourceEntry(module, kind, name);
    if (!e) {
        SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto mods = AllModules();
    size_t mi = static_cast<size_t>(std::find(mods.begin(), mods.end(), m) - mods.begin());
    // The entry points into the vector's contiguous storage, so subtracting its start yields the
    // index.
    size_t ei = static_cast<size_t>(e - m->entries.data());
    return reinterpret_cast<HRSRC>((((mi + 1) << 16) | (ei + 1)) << 2);
}

DWORD SizeofResource(HMODULE module, HRSRC res)
{
    const ResourceEntry* e = EntryOf(module, res, nullptr);
    if (!e) {
        SetError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(e->size);
}

HGLOBAL LoadResource(HMODULE module, HRSRC res)
{
    if (!EntryOf(module, res, nullptr)) {
        SetError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Nothing is loaded or allocated: the same value is passed on, and LockResource decodes it
    // again.
    return reinterpret_cast<HGLOBAL>(res);
}

LPVOID LockResource(HGLOBAL data)
{
    const ResourceEntry* e = EntryOf(nullptr, reinterpret_cast<HRSRC>(data), nullptr);
    // The bytes belong to the registered table; const is dropped only to fit the return type, so
    // callers must not write through it.
    return e ? const_cast<uint8_t*>(e->bytes) : nullptr;
}

BOOL FreeResource(HGLOBAL)
{
    // FALSE is the Win32 success value here, and there is nothing to release.
    return FALSE;
}
