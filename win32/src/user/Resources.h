// Compiled-in resources of the modules. Each module (the program, libVOK, ...) carries one
// table made by the resource compiler from its resource script; the records below are what
// the script describes, parsed once when the table registers.
#pragma once

#include "win32/user.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace win32 {

// A resource name as Win32 has it: an integer ID, or a string compared without regard to case.
struct ResourceName {
    bool isId = false;
    WORD id = 0;
    std::string name; // upper case

    static ResourceName From(LPCSTR nameOrId); // MAKEINTRESOURCE values and "#123" give IDs
    bool operator==(const ResourceName& o) const { return isId == o.isId && (isId ? id == o.id : name == o.name); }
};

// Menu item flags use the MF_ values of Win32.
enum : UINT {
    kMenuGrayed = 0x0001,       // MF_GRAYED
    kMenuDisabled = 0x0002,     // MF_DISABLED
    kMenuChecked = 0x0008,      // MF_CHECKED
    kMenuPopup = 0x0010,        // MF_POPUP
    kMenuBarBreak = 0x0020,     // MF_MENUBARBREAK
    kMenuBreak = 0x0040,        // MF_MENUBREAK
    kMenuSeparator = 0x0800,    // MF_SEPARATOR
    kMenuRightJustify = 0x4000, // MF_HELP
};

struct MenuTemplateItem {
    std::string text; // with its '&' and "\t" accelerator text as written
    UINT id = 0;      // 0 for popups and separators
    UINT flags = 0;
    std::vector<MenuTemplateItem> items; // the popup's items
};

struct MenuTemplate {
    std::vector<MenuTemplateItem> items;
};

struct DialogControlTemplate {
    std::string className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" or any class
    std::string text;      // caption, or "#123" for a resource ID (icons of STATIC controls)
    int id = 0;
    DWORD style = 0; // WS_CHILD | WS_VISIBLE are included as the script states them
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    std::string caption;
    std::string menu;      // empty for none; "#123" for an ID
    std::string className; // empty for the dialog class
    WORD pointSize = 0;    // 0 when no FONT is given (DS_SETFONT is then clear)
    std::string faceName;
    std::vector<DialogControlTemplate> controls;
};

struct VersionTemplate {
    // VS_FIXEDFILEINFO fields.
    DWORD fileVersionMS = 0, fileVersionLS = 0;
    DWORD productVersionMS = 0, productVersionLS = 0;
    DWORD fileFlagsMask = 0, fileFlags = 0;
    DWORD fileOS = 0, fileType = 0, fileSubtype = 0;
    // StringFileInfo: one block per language/code page key such as "040904E4".
    struct StringBlock {
        std::string key;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<StringBlock> strings;
    // VarFileInfo "Translation": (language, code page) pairs.
    std::vector<std::pair<WORD, WORD>> translations;
};

enum class ResourceKind { Icon, Cursor, Bitmap, Menu, Dialog, StringTable, Version, Data };

struct ResourceEntry {
    ResourceKind kind = ResourceKind::Data;
    ResourceName name;
    const uint8_t* bytes = nullptr; // icons, cursors, bitmaps: the .ico/.cur/.bmp file whole
    size_t size = 0;
    std::shared_ptr<MenuTemplate> menu;
    std::shared_ptr<DialogTemplate> dialog;
};

struct ModuleRecord {
    HMODULE handle = nullptr;
    std::string name;     // as the script gives it, e.g. "VOK.dll"
    std::string fileName; // real file in Windows form, e.g. "C:\\work\\build\\lib\\libVOK.so"
    std::vector<ResourceEntry> entries;
    std::vector<std::pair<UINT, std::string>> strings; // sorted by ID
    std::shared_ptr<VersionTemplate> version;
};

// Module lookup. A null handle is the main program. AllModules lists every module with a
// resource table (the main program first).
const ModuleRecord* FindModuleRecord(HMODULE module);
std::vector<const ModuleRecord*> AllModules();

// Resource lookup: type is a kind; name an ID (MAKEINTRESOURCE) or a string.
const ResourceEntry* FindResourceEntry(HMODULE module, ResourceKind kind, LPCSTR name);
const std::string* FindStringResource(HMODULE module, UINT id);
const MenuTemplate* FindMenuTemplate(HMODULE module, LPCSTR name);
const DialogTemplate* FindDialogTemplate(HMODULE module, LPCSTR name);
const VersionTemplate* FindVersionTemplate(HMODULE module);

// Converts a POSIX path to Windows form: "/a/b" becomes "C:\\a\\b".
std::string WindowsFormOfPath(const std::string& posixPath);

}  // namespace win32
