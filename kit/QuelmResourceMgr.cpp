/*
 * Holds what a session shares: paths and date marks read from ini files, GDI pens and brushes,
 * icons, cursors, cached strings and window timers. The constructor makes all but the module's
 * icons, bitmap and two cursors, which LoadResources fetches; until then their getters answer
 * null. Its steps build on each other: the ini name must stand before the paths are read, and the
 * data path before the work folder is made, being its fallback. HandleWinINIChange rebuilds the
 * system-coloured objects, so their handles last only until the next colour change.
 */
#include "kit/QuelmResourceMgr.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmRequestMgr.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmTextUtil.h"
#include "kit/DynArray.h"
#include "kit/QuelmConverterSettings.h"

using QuelmTextUtil::CopyBounded;
using QuelmTextUtil::View;

namespace {

// Having no directory, the name makes the profile functions look in the Windows directory.
constexpr const char* kDefaultIniFile = "quelmkit.ini";
constexpr int kDefaultGzipOutputLimit = static_cast<int>(QuelmConverterSettings::kDefaultGzipOutputLimit);
constexpr const char* kWinIni = "win.ini";
// 144 characters, which leaves one byte of a path field for the terminator.
constexpr int kMaxPathChars = QK_PATH_SIZE - 1;
// The numbers tried run up to 32766, five digits at most, so a generated 8-character name keeps at
// least three characters of its base.
constexpr int kUniqueTries = 32767;
// Bit in the flags of OpenFolderFile that skips the test for an existing file.
constexpr UINT kCreateFlag = 0x1000;

// Brushes 0 to 14 in index order. Callers address brushes by index, so the order must stay; index
// 15 takes the system window colour instead.
constexpr COLORREF kFixedBrushColours[QK_FIXED_BRUSH_COUNT - 1] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(255, 255, 255), RGB(0, 0, 128),
    RGB(128, 0, 128),   RGB(64, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),
    RGB(0, 255, 0),     RGB(255, 255, 128), RGB(0, 0, 255),  RGB(255, 0, 255),  RGB(0, 255, 255),
};
constexpr int kWindowBrush = 15;

// The order must match QuelmSystemBrush, whose values index the brushes made from this table.
constexpr int kSystemBrushColours[QK_SYSBRUSH_COUNT] = {
    COLOR_MENU, COLOR_HIGHLIGHT, COLOR_ACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_BTNFACE,
};

// Resource names in the order of QuelmKitIcon; the same index picks the name here and the handle
// in m_icons.
constexpr const char* kIconNames[QK_ICON_COUNT] = {
    "QUELM",          "QUELMDATA",   "QUELMFOLDER",   "QUELMCOLLAPSE", "QUELMEXPAND",
    "QUELMMCOLLAPSE", "QUELMMEXPAND", "QUELMMULTDRAG", "QUELMMMULTDRAG",
};

// True for a directory too, so a generated name also avoids existing folders.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Characters that may not stand in a generated 8.3 name.
bool IsUnsafeNameChar(char c)
{
    // The cast matters: where char is signed, bytes from 0x80 up would be negative and count as
    // control characters. The first test also catches a zero byte, which strchr would match
    // against the terminator of its list.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || std::strchr(" |\\.;:/*?\"<>", c) != nullptr;
}

// Cuts to eight characters first and then replaces, so "my file.txt" becomes "my_file_".
std::string CleanBase(std::string_view base)
{
    std::string out(base.substr(0, 8));
    for (char& c : out) {
        if (IsUnsafeNameChar(c))
            c = '_';
    }
    return out;
}

// The extension keeps its leading dot; nothing after it may name another directory.
std::string CleanExtension(std::string_view extension)
{
    // Later dots are replaced as well: ".tar.gz" becomes ".tar_gz". The length is not cut here;
    // MakeUniqueName tests that of the whole path.
    std::string out(extension);
    for (size_t i = 0; i < out.size(); ++i) {
        if (i == 0 && out[i] == '.')
            continue;
        if (IsUnsafeNameChar(out[i]))
            out[i] = '_';
    }
    return out;
}

// Answers 0 for 0, not 1: MakeUniqueName relies on it to leave the base whole on its first,
// unnumbered try. 7 gives 1 and 120 gives 3.
int DigitCount(int n)
{
    int d = 0;
    for (; n > 0; n /= 10)
        ++d;
    return d;
}

// The match is case-sensitive; OpenFolderFile raises the name to upper case before it asks.
bool ContainsIgnoringNothing(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

QuelmResourceMgr::QuelmResourceMgr(HINSTANCE instance, QuelmSessionMgr* manager)
    : QuelmSession(manager)
    , m_instance(instance)
    , m_stringCache(manager)
    , m_imageCache(manager)
{
    // A kit module that is already set stays; this instance only fills the gap.
    if (!QkGetKitModule())
        QkSetKitModule(instance);

    m_metrics[QK_METRIC_LARGE_ICON_WIDTH] = 40;
    m_metrics[QK_METRIC_LARGE_ICON_HEIGHT] = 40;
    m_metrics[QK_METRIC_SMALL_ICON_WIDTH] = 20;
    m_metrics[QK_METRIC_SMALL_ICON_HEIGHT] = 20;
    m_metrics[QK_METRIC_ICON_CELL_WIDTH] = 130;
    m_metrics[QK_METRIC_ICON_TITLE_HEIGHT] = 50;
    m_metrics[QK_METRIC_OPEN_CONTAINER] = 150;
    m_metrics[QK_METRIC_TAB_WIDTH] = 95;
    m_metrics[QK_METRIC_NINTH] = GetSystemMetrics(SM_CXSCREEN) > 800 ? 28 : 23;

    m_defaultCursor = LoadCursorA(nullptr, IDC_ARROW);
    // ReadSystemPaths reads from this name, so it has to be set first. MakeWorkPath comes after
    // both because it may fall back on the data path.
    CopyBounded(m_iniFile, kDefaultIniFile, sizeof m_iniFile);
    ReadSystemPaths();
    MakeWorkPath();
    ReadWinINI(nullptr);
    CreatePensAndBrushes();
    // Slot numbers start at 0, so a zeroed table would look like timers in use; -1 marks a free
    // slot.
    for (int i = 0; i < QK_TIMER_COUNT; ++i)
        m_timerIDs[i] = -1;
    ResetTime();
}

QuelmResourceMgr::~QuelmResourceMgr()
{
    DeleteWorkPath();
    DeletePensAndBrushes();
    for (HICON& icon : m_icons) {
        if (icon)
            DestroyIcon(icon);
        icon = nullptr;
    }
    if (m_ripBitmap)
        DeleteObject(m_ripBitmap);
    m_ripBitmap = nullptr;
    if (m_noDropCursor)
        DestroyCursor(m_noDropCursor);
    if (m_dragCopyCursor)
        DestroyCursor(m_dragCopyCursor);
    m_noDropCursor = m_dragCopyCursor = nullptr;
    // The cached strings are given back in the destructor body, while the cache is still alive;
    // members are destroyed only after the body ends.
    if (m_desiredFile > 0)
        m_stringCache.RemoveStringFromCache(m_desiredFile);
    if (m_desiredTitle > 0)
        m_stringCache.RemoveStringFromCache(m_desiredTitle);
    m_desiredFile = m_desiredTitle = 0;
}

// The kit module is looked up on each call, so one set after construction is used from then on.
HINSTANCE QuelmResourceMgr::ResourceModule() const
{
    HINSTANCE module = QkGetKitModule();
    return module ? module : m_instance;
}

// ---------------------------------------------------------------------------------
// Settings

void QuelmResourceMgr::MakeWorkPath()
{
    // One folder for each manager, so that sessions and processes never share a work file.
    // A folder of the name that an earlier process of the same number left behind is not
    // taken: the next number is tried.
    constexpr int kAttempts = 64;
    // Shared by all managers of the process, so a second manager starts at a number not yet tried.
    static unsigned made = 0;
    char temp[MAX_PATH] = {};
    // GetTempPath answers 0 on failure and the needed size when the buffer is too small. The loop
    // condition turns both away, and the work path then falls back on the data path.
    const DWORD length = GetTempPathA(sizeof temp, temp);
    for (int attempt = 0; attempt < kAttempts && !m_ownWorkPath && length > 0 && length < sizeof temp; ++attempt) {
        // Process 1234 gets "vok1234-1" below the temporary folder first, then "vok1234-2" if that
        // name is taken.
        const std::string folder = std::string(temp) + "vok" + std::to_string(GetCurrentProcessId()) + "-" +
                                   std::to_string(++made);
        // Work file names are added to it: it must leave them room within a path.
        if (folder.size() + 16 >= static_cast<size_t>(QK_PATH_SIZE))
            break;
        // Creating the folder is itself the test: it fails when the name exists, so no other
        // process can slip in between a check and the creation. An error other than an existing
        // name would only repeat, so it ends the loop.
        if (CreateDirectoryA(folder.c_str(), nullptr)) {
            m_workPath = folder + "\\";
            m_ownWorkPath = true;
        } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    if (!m_ownWorkPath)
        m_workPath = m_dataPath;
    QuelmConverterSettings::SetWorkPath(m_workPath.c_str());
}

// Undoes MakeWorkPath. The data path, when it served as the work path, is left with its files;
// only a folder made by this manager is emptied and removed.
void QuelmResourceMgr::DeleteWorkPath()
{
    // Another manager may have put its own folder into the shared settings since; that one must
    // stay.
    if (QuelmConverterSettings::WorkPath() == m_workPath)
        QuelmConverterSettings::SetWorkPath("");
    if (!m_ownWorkPath)
        return;
    WIN32_FIND_DATAA entry{};
    HANDLE find = FindFirstFileA((m_workPath + "*.*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((m_workPath + entry.cFileName).c_str());
        } while (FindNextFileA(find, &entry));
        // The search handle has to be closed before the folder is removed, because an open one
        // keeps the directory in use.
        FindClose(find);
    }
    // RemoveDirectory takes only an empty folder, hence the deletions before it. The path is
    // passed without its closing backslash.
    RemoveDirectoryA(m_workPath.substr(0, m_workPath.size() - 1).c_str());
    m_ownWorkPath = false;
}

// Fills the path fields from the ini file, in lower case. A missing key gives an empty path,
// except for the OS path, which has a default.
void QuelmResourceMgr::ReadSystemPaths()
{
    struct Key {
        const char* name;
        const char* fallback;
        char* field;
    };
    const Key keys[] = {
        {"SystemPath", "", m_systemPath}, {"DesktopPath", "", m_desktopPath}, {"DataPath", "", m_dataPath},
        {"AppPath", "", m_appPath},       {"HelpPath", "", m_helpPath},       {"OSPath", "c:\\dos\\", m_osPath},
    };
    for (const Key& key : keys) {
        // At most 143 characters of the value are taken.
        char value[QK_PATH_SIZE - 1] = {};
        GetPrivateProfileStringA("System", key.name, key.fallback, value, sizeof value, m_iniFile);
        CopyBounded(key.field, QuelmTextUtil::Lower(value), QK_PATH_SIZE);
    }
    // The data path serves as work path until a folder is made; a folder already owned must not be
    // replaced here, or DeleteWorkPath would work on the wrong one.
    if (!m_ownWorkPath) {
        m_workPath = m_dataPath;
        QuelmConverterSettings::SetWorkPath(m_workPath.c_str());
    }
    // The most bytes gzip unpacking may write into its work file.
    int limit = GetPrivateProfileIntA("QuelmKit", "MaxGzipOutput", kDefaultGzipOutputLimit, m_iniFile);
    // Zero, a negative entry or one too large for an int, which turns negative, gives the default
    // instead.
    QuelmConverterSettings::SetGzipOutputLimit(static_cast<uint64_t>(limit > 0 ? limit : kDefaultGzipOutputLimit));
}

// The argument is ignored and every value is read again. Of each separator only the first
// character is kept, and an empty entry leaves a zero character. The short date pattern is cut to
// nine characters.
void QuelmResourceMgr::ReadWinINI(const char*)
{
    m_timeFormat = static_cast<BYTE>(GetPrivateProfileIntA("intl", "iTime", 48, kWinIni));
    char value[5] = {};
    GetPrivateProfileStringA("intl", "sDate", "-", value, sizeof value, kWinIni);
    m_dateSeparator = value[0];
    GetPrivateProfileStringA("intl", "sTime", ":", value, sizeof value, kWinIni);
    m_timeSeparator = value[0];
    GetPrivateProfileStringA("intl", "sShortDate", "M/d/yy", m_shortDate, sizeof m_shortDate, kWinIni);
}

// A null section or "colors" in any case rebuilds the colour objects; any other section only
// rereads the win.ini values. After a rebuild, pens 6 to 8, the system brushes and brush 15 have
// new handles, so users must fetch them again rather than keep the old ones.
void QuelmResourceMgr::HandleWinINIChange(const char* section)
{
    if (section && !QuelmTextUtil::EqualsIgnoreCase(section, "colors")) {
        ReadWinINI(section);
        return;
    }
    // The old objects go first: creation overwrites the handles, and without this they could no
    // longer be deleted.
    DeleteSystemColourObjects();
    CreateSystemColourObjects();
    TakeSystemColours();
}

void QuelmResourceMgr::LoadNewMRI(int) {}

void QuelmResourceMgr::GetShortDateFormat(char* buffer) const
{
    CopyBounded(buffer, m_shortDate, QK_SHORT_DATE_SIZE);
}

// ---------------------------------------------------------------------------------
// Pens, brushes, icons and cursors

void QuelmResourceMgr::TakeSystemColours()
{
    m_highlightColour = GetSysColor(COLOR_HIGHLIGHT);
    m_highlightTextColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_buttonFaceColour = GetSysColor(COLOR_BTNFACE);
}

// Expects its slots to be empty, as it stores over them. These are the only pens and fixed brushes
// that follow the system colours, which is why they are apart from CreatePensAndBrushes.
void QuelmResourceMgr::CreateSystemColourObjects()
{
    m_pens[5] = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    m_pens[6] = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    m_pens[7] = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    for (int i = 0; i < QK_SYSBRUSH_COUNT; ++i)
        m_systemBrushes[i] = CreateSolidBrush(GetSysColor(kSystemBrushColours[i]));
    m_brushColours[kWindowBrush] = GetSysColor(COLOR_WINDOW);
    m_brushes[kWindowBrush] = CreateSolidBrush(m_brushColours[kWindowBrush]);
}

// Indices 5 to 7 here are pens 6 to 8 of hGetPen. Each handle is set to null after deletion, so a
// repeated call finds nothing left to delete.
void QuelmResourceMgr::DeleteSystemColourObjects()
{
    for (int i = 5; i <= 7; ++i) {
        if (m_pens[i])
            DeleteObject(m_pens[i]);
        m_pens[i] = nullptr;
    }
    for (HBRUSH& brush : m_systemBrushes) {
        if (brush)
            DeleteObject(brush);
        brush = nullptr;
    }
    if (m_brushes[kWindowBrush])
        DeleteObject(m_brushes[kWindowBrush]);
    m_brushes[kWindowBrush] = nullptr;
}

// Makes the constant-coloured objects and then the system-coloured ones. Before a second call,
// DeletePensAndBrushes must have run, since handles are overwritten without a test.
void QuelmResourceMgr::CreatePensAndBrushes()
{
    m_pens[0] = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    m_pens[1] = CreatePen(PS_SOLID, 2, RGB(128, 128, 128));
    m_pens[2] = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    // Dotted and dashed pens need width 1; GDI draws wider ones of these styles as solid lines.
    m_pens[3] = CreatePen(PS_DOT, 1, RGB(192, 192, 192));
    m_pens[4] = CreatePen(PS_DASH, 1, RGB(128, 128, 128));
    m_pens[8] = CreatePen(PS_SOLID, 1, RGB(0, 0, 192));
    m_pens[9] = CreatePen(PS_SOLID, 1, RGB(192, 0, 0));
    for (int i = 0; i < kWindowBrush; ++i) {
        m_brushColours[i] = kFixedBrushColours[i];
        m_brushes[i] = CreateSolidBrush(kFixedBrushColours[i]);
    }
    CreateSystemColourObjects();
    TakeSystemColours();
}

void QuelmResourceMgr::DeletePensAndBrushes()
{
    for (HPEN& pen : m_pens) {
        if (pen)
            DeleteObject(pen);
        pen = nullptr;
    }
    for (HBRUSH& brush : m_systemBrushes) {
        if (brush)
            DeleteObject(brush);
        brush = nullptr;
    }
    // Runs over the whole table, so brushes from CreateABrush that were not given back are freed
    // as well and their indices become void.
    for (int i = 0; i < QK_BRUSH_COUNT; ++i) {
        if (m_brushes[i])
            DeleteObject(m_brushes[i]);
        m_brushes[i] = nullptr;
        m_brushColours[i] = 0;
    }
}

// Takes the first free slot from 16 to 49, so at most 34 such brushes exist at once. Equal colours
// are not shared: two calls give two indices, and each must go back through DeleteABrush.
int QuelmResourceMgr::CreateABrush(COLORREF colour)
{
    for (int i = QK_FIXED_BRUSH_COUNT; i < QK_BRUSH_COUNT; ++i) {
        if (m_brushes[i])
            continue;
        HBRUSH brush = CreateSolidBrush(colour);
        if (!brush)
            return -1;
        m_brushes[i] = brush;
        m_brushColours[i] = colour;
        return i;
    }
    // Index 0 is the black brush, so a full table answers -1.
    return -1;
}

// An index outside the table or an empty slot is ignored. The slot is free for the next
// CreateABrush at once, so the index must not be used afterwards.
void QuelmResourceMgr::DeleteABrush(int index)
{
    // The fixed entries belong to every object of the session.
    if (index < QK_FIXED_BRUSH_COUNT || index >= QK_BRUSH_COUNT || !m_brushes[index])
        return;
    DeleteObject(m_brushes[index]);
    m_brushes[index] = nullptr;
    m_brushColours[index] = 0;
}

// Numbers start at 1 while the table starts at 0: hGetPen(1) gives m_pens[0] and hGetPen(10) the
// last. The pen stays owned by the manager; callers must not delete it.
HPEN QuelmResourceMgr::hGetPen(int number) const
{
    return number >= 1 && number <= QK_PEN_COUNT ? m_pens[number - 1] : nullptr;
}

HBRUSH QuelmResourceMgr::hGetSystemBrush(QuelmSystemBrush which) const
{
    return which >= 0 && which < QK_SYSBRUSH_COUNT ? m_systemBrushes[which] : nullptr;
}

HBRUSH QuelmResourceMgr::hGetBrush(int index) const
{
    return index >= 0 && index < QK_BRUSH_COUNT ? m_brushes[index] : nullptr;
}

// A bad index and a free slot both answer 0, which is also black; hGetBrush tells the cases apart
// by its null.
COLORREF QuelmResourceMgr::GetBrushColor(int index) const
{
    return index >= 0 && index < QK_BRUSH_COUNT ? m_brushColours[index] : 0;
}

HICON QuelmResourceMgr::hGetIcon(QuelmKitIcon which) const
{
    return which >= 0 && which < QK_ICON_COUNT ? m_icons[which] : nullptr;
}

// Fills only the empty handles, so a second call retries what failed to load before and keeps the
// rest. The sound and extension managers are optional and are told only when the session has them.
void QuelmResourceMgr::LoadResources()
{
    if (!QkGetKitModule())
        QkSetKitModule(m_instance);
    HINSTANCE module = ResourceModule();
    for (int i = 0; i < QK_ICON_COUNT; ++i) {
        if (!m_icons[i])
            m_icons[i] = LoadIconA(module, kIconNames[i]);
    }
    if (!m_ripBitmap)
        m_ripBitmap = LoadBitmapA(module, "QUELMLEFTRIP");
    if (!m_noDropCursor)
        m_noDropCursor = LoadCursorA(module, "NoDropCursor");
    if (!m_dragCopyCursor)
        m_dragCopyCursor = LoadCursorA(module, "QuelmDragCopyCursor");

    if (QuelmMultiMediaMgr* multimedia = pGetQuelmMultiMediaMgr())
        multimedia->SetDefaultSounds();
    if (QuelmExtensionMgr* extension = pGetQuelmExtensionMgr())
        extension->LoadResources();
}

// SetCursor is called only when the shown cursor differs, and only then is the new one remembered.
HCURSOR QuelmResourceMgr::SetObjectCursor(HCURSOR cursor)
{
    if (GetCursor() != cursor) {
        SetCursor(cursor);
        m_objectCursor = cursor;
    }
    return m_objectCursor;
}

HCURSOR QuelmResourceMgr::SetDefaultCursor(HCURSOR cursor) { return m_defaultCursor = cursor; }

HCURSOR QuelmResourceMgr::GetDefaultCursor() { return m_defaultCursor; }

// ---------------------------------------------------------------------------------
// Strings

int QuelmResourceMgr::CopyString(char* buffer, int handle)
{
    if (!buffer)
        return 0;
    // Handles of 0 or below mean no string; they skip the lookup and pass a null text on.
    const char* text = handle > 0 ? static_cast<const char*>(ConvertStringHandle(handle)) : nullptr;
    return static_cast<int>(CopyBounded(buffer, View(text), QK_STRING_COPY_SIZE));
}

// The old cache entry is released before the new one replaces its handle, so the manager holds one
// entry at most for the desired file. SetDesiredTitle does the same for the title.
void QuelmResourceMgr::SetDesiredFile(const char* name)
{
    if (m_desiredFile > 0)
        m_stringCache.RemoveStringFromCache(m_desiredFile);
    m_desiredFile = m_stringCache.AddStringToCache(const_cast<char*>(name));
}

void QuelmResourceMgr::SetDesiredTitle(const char* title)
{
    if (m_desiredTitle > 0)
        m_stringCache.RemoveStringFromCache(m_desiredTitle);
    m_desiredTitle = m_stringCache.AddStringToCache(const_cast<char*>(title));
}

// The buffer must hold QK_STRING_COPY_SIZE bytes, the limit CopyString copies with.
int QuelmResourceMgr::GetDesiredFile(char* buffer) { return CopyString(buffer, m_desiredFile); }

int QuelmResourceMgr::GetDesiredTitle(char* buffer) { return CopyString(buffer, m_desiredTitle); }

int QuelmResourceMgr::CopyFileA(const char*, const char*) { return 0; }

// ---------------------------------------------------------------------------------
// Paths

namespace {

// Answers the caller's own pointer, not the field, so a path that was cut to 144 characters does
// not show in the result.
const char* SetPath(char* field, const char* path)
{
    CopyBounded(field, View(path), QK_PATH_SIZE);
    return path;
}

}  // namespace

void QuelmResourceMgr::GetSystemPath(char* buffer) const { CopyBounded(buffer, m_systemPath, QK_PATH_SIZE); }
void QuelmResourceMgr::GetDesktopPath(char* buffer) const { CopyBounded(buffer, m_desktopPath, QK_PATH_SIZE); }
void QuelmResourceMgr::GetAppPath(char* buffer) const { CopyBounded(buffer, m_appPath, QK_PATH_SIZE); }
void QuelmResourceMgr::GetHelpPath(char* buffer) const { CopyBounded(buffer, m_helpPath, QK_PATH_SIZE); }
void QuelmResourceMgr::GetDataPath(char* buffer) const { CopyBounded(buffer, m_dataPath, QK_PATH_SIZE); }
void QuelmResourceMgr::GetOSPath(char* buffer) const { CopyBounded(buffer, m_osPath, QK_PATH_SIZE); }
const char* QuelmResourceMgr::szSetSystemPath(const char* path) { return SetPath(m_systemPath, path); }
const char* QuelmResourceMgr::szSetDesktopPath(const char* path) { return SetPath(m_desktopPath, path); }
const char* QuelmResourceMgr::szSetAppPath(const char* path) { return SetPath(m_appPath, path); }
const char* QuelmResourceMgr::szSetHelpPath(const char* path) { return SetPath(m_helpPath, path); }
const char* QuelmResourceMgr::szSetDataPath(const char* path)
{
    const char* result = SetPath(m_dataPath, path);
    // Without a folder of its own, the work files stay in the data path.
    if (!m_ownWorkPath) {
        m_workPath = m_dataPath;
        QuelmConverterSettings::SetWorkPath(m_workPath.c_str());
    }
    return result;
}
const char* QuelmResourceMgr::szSetOSPath(const char* path) { return SetPath(m_osPath, path); }
// Changes only the name for later use; paths already read in the constructor are not read again.
const char* QuelmResourceMgr::szSetIniFile(const char* name) { return SetPath(m_iniFile, name); }

int QuelmResourceMgr::nGetLayoutMetric(QuelmLayoutMetric metric) const
{
    return metric >= 0 && metric < QK_METRIC_COUNT ? m_metrics[metric] : 0;
}

// Answers the value even for a metric out of range, when nothing is stored.
int QuelmResourceMgr::nSetLayoutMetric(QuelmLayoutMetric metric, int value)
{
    if (metric >= 0 && metric < QK_METRIC_COUNT)
        m_metrics[metric] = value;
    return value;
}

// ---------------------------------------------------------------------------------
// Object timers: one system timer per window and interval, shared by a use count.

int QuelmResourceMgr::FindTimerSlot(int id) const
{
    // A timer's ID equals its slot number while the slot is in use, so the comparison rejects free
    // slots, which hold -1.
    if (id < 0 || id >= QK_TIMER_COUNT || m_timerIDs[id] != id)
        return -1;
    return id;
}

// Answers the ID that arrives in WM_TIMER, or -1 when the window is null, the table is full or the
// system refuses. Each successful call needs its own KillObjectTimer.
int QuelmResourceMgr::CreateObjectTimer(HWND window, UINT interval)
{
    // A timer without a window would get an ID of the system's choosing that no slot
    // could stop again.
    if (!window)
        return -1;
    // The whole table is searched for a match before a free slot is taken; otherwise a slot freed
    // earlier in the table would start a second timer beside the running one.
    for (int i = 0; i < QK_TIMER_COUNT; ++i) {
        if (m_timerIDs[i] >= 0 && m_timerWindows[i] == window && m_timerIntervals[i] == interval) {
            ++m_timerUses[i];
            return m_timerIDs[i];
        }
    }
    for (int i = 0; i < QK_TIMER_COUNT; ++i) {
        if (m_timerIDs[i] >= 0)
            continue;
        if (!SetTimer(window, static_cast<UINT_PTR>(i), interval, nullptr))
            return -1;
        // The slot is filled only after SetTimer succeeded, so a refusal leaves it free.
        m_timerIDs[i] = i;
        m_timerWindows[i] = window;
        m_timerIntervals[i] = interval;
        m_timerUses[i] = 1;
        return i;
    }
    return -1;
}

int QuelmResourceMgr::CreateObjectTimer(QuelmContainer* container, UINT interval)
{
    return container ? CreateObjectTimer(container->hwndGetPaintWindow(), interval) : -1;
}

// Drops one use and stops the system timer with the last one. An unknown or free ID is ignored.
void QuelmResourceMgr::KillObjectTimer(int id)
{
    int slot = FindTimerSlot(id);
    if (slot < 0)
        return;
    if (m_timerUses[slot] > 1) {
        --m_timerUses[slot];
        return;
    }
    // The window may have been destroyed before its timer was given back; the slot must be cleared
    // all the same to be usable again.
    if (IsWindow(m_timerWindows[slot]))
        KillTimer(m_timerWindows[slot], static_cast<UINT_PTR>(slot));
    m_timerIDs[slot] = -1;
    m_timerUses[slot] = 0;
    m_timerIntervals[slot] = 0;
    m_timerWindows[slot] = nullptr;
}

// Moves one use to the new interval and answers its ID, which may differ from the old one. If
// timer 3 has two users, it keeps running for the other, and the caller gets the ID of a matching
// timer or of a free slot.
int QuelmResourceMgr::ChangeObjectTimerDuration(int id, UINT interval)
{
    int slot = FindTimerSlot(id);
    if (slot < 0)
        return -1;
    // Read before the kill, which clears the slot's window when this was the last use.
    HWND window = m_timerWindows[slot];
    KillObjectTimer(id);
    return CreateObjectTimer(window, interval);
}

int QuelmResourceMgr::nGetObjectTimerUseCount(int id) const
{
    int slot = FindTimerSlot(id);
    return slot < 0 ? 0 : m_timerUses[slot];
}

void QuelmResourceMgr::ResetTime() { m_startTime = GetTickCount(); }

// The subtraction is unsigned, so it stays right when the tick count wraps to 0, as long as less
// than one full round of about 49.7 days has passed.
DWORD QuelmResourceMgr::GetElapsedTime() { return GetTickCount() - m_startTime; }

// ---------------------------------------------------------------------------------
// Names, numbers and files

void QuelmResourceMgr::MakeUniqueName(const char* directory, const char* base, const char* extension, char* result)
{
    if (!result)
        return;
    // An empty directory becomes a single backslash, which means the root of the current drive.
    std::string dir(View(directory));
    if (dir.empty() || dir.back() != '\\')
        dir += '\\';
    const std::string cleanBase = CleanBase(View(base));
    const std::string cleanExtension = CleanExtension(View(extension));
    // Numbers take the place of the base's last characters, keeping the name within eight. Base
    // "PICTURES" gives "PICTURES" first, then "PICTURE1" for 1 and "PICTUR12" for 12. If no try
    // succeeds, result is left as the caller passed it.
    for (int n = 0; n < kUniqueTries; ++n) {
        const int digits = DigitCount(n);
        std::string path = dir;
        if (8 - digits > 0)
            path += cleanBase.substr(0, static_cast<size_t>(8 - digits));
        if (n > 0)
            path += std::to_string(n);
        path += cleanExtension;
        if (path.size() > static_cast<size_t>(kMaxPathChars))
            return;  // does not fit a path field
        // The file is not created here, so the name is free only at this moment; the caller should
        // create it soon.
        if (!FileExists(path)) {
            CopyBounded(result, path, QK_PATH_SIZE);
            return;
        }
    }
}

// Finds a title that no child of the container bears, ignoring case. A null container accepts the
// first candidate. Result stays untouched if every number is taken.
void QuelmResourceMgr::MakeUniqueTitle(QuelmContainer* container, const char* title, char* result)
{
    if (!result)
        return;
    std::string current(View(title).substr(0, QK_TITLE_SIZE - 1));
    for (int n = 0; n < kUniqueTries; ++n) {
        // The candidate is copied before the colon cut, so the title is first tried as given.
        // "Notes:4" is tried whole, and after that its old number is dropped and "Notes:1"
        // follows.
        std::string candidate = current;
        if (size_t colon = current.find(':'); colon != std::string::npos)
            current.resize(colon);
        if (n > 0) {
            // The number goes before the last dot, which keeps the extension at the end:
            // "Plan.doc" becomes "Plan:1.doc".
            const std::string number = ":" + std::to_string(n);
            if (size_t dot = candidate.rfind('.'); dot != std::string::npos)
                candidate.insert(dot, number);
            else
                candidate += number;
        }
        bool taken = false;
        if (container) {
            char childTitle[QK_STRING_COPY_SIZE];
            for (auto* link = container->pGetFirstChild(); link && !taken; link = link->pGetNextSibling()) {
                auto* child = static_cast<QuelmObject*>(link);
                CopyString(childTitle, child->nGetTitleStrIndex());
                taken = QuelmTextUtil::EqualsIgnoreCase(childTitle, candidate);
            }
        }
        if (!taken) {
            CopyBounded(result, candidate, QK_TITLE_SIZE);
            return;
        }
    }
}

// The longest result, for the smallest 32-bit long, is "-2,147,483,648": 14 characters and the
// terminator, within the 16 bytes asked of the caller.
void QuelmResourceMgr::MakeNumericStringWithCommas(long value, char* result)
{
    if (!result)
        return;
    const std::string text = std::to_string(value);
    const bool negative = value < 0;
    // The sign is cut from the text instead of negating the value, since the smallest long has no
    // positive counterpart.
    const std::string digits = negative ? text.substr(1) : text;
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three. In 1234567 that holds at index 1 with six left and at index 4 with three left,
        // giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    if (negative)
        out.insert(out.begin(), '-');
    std::memcpy(result, out.c_str(), out.size() + 1);
}

// Opens a layout file as a stream, which the caller gives back through CloseFolderFile. Names
// without one of the four extensions answer null, as does a failed allocation.
QuelmStream* QuelmResourceMgr::OpenFolderFile(char* name, unsigned int flags, int extra)
{
    if (!name)
        return nullptr;
    // Changes the caller's buffer in place, so it must be writable; the extension tests below need
    // upper case.
    for (char* p = name; *p; ++p)
        *p = QuelmTextUtil::ToUpper(*p);
    std::string file(View(name).substr(0, kMaxPathChars));
    const bool layout = ContainsIgnoringNothing(file, ".FLR") || ContainsIgnoringNothing(file, ".ZEM") ||
                        ContainsIgnoringNothing(file, ".FL_") || ContainsIgnoringNothing(file, ".ZE_");
    if (!layout)
        return nullptr;
    if (!(flags & kCreateFlag) && !FileExists(file)) {
        // A missing file is looked for under its working-copy name: "A.FLR" becomes "A.FL_" and
        // "A.ZEM" becomes "A.ZE_". The request manager is told that name before the stream opens
        // it.
        file.back() = '_';
        if (QuelmRequestMgr* requests = pGetQuelmRequestMgr())
            requests->RequestFile(file.data());
    }
    auto* stream = new (std::nothrow) QuelmStreamFile(3);
    if (!stream)
        return nullptr;
    stream->Open(file.data(), flags, extra);
    return stream;
}

// The answer is null in every case, so a caller can assign it straight to its pointer. Only type
// 3, the number OpenFolderFile passes when it creates a stream, is deleted; other streams remain
// the caller's.
QuelmStream* QuelmResourceMgr::CloseFolderFile(QuelmStream* stream)
{
    if (stream && stream->uGetStreamType() == 3)
        delete stream;
    return nullptr;
}

void QuelmResourceMgr::ConvertURLtoLocalFile(const char* url, char* result)
{
    if (!result)
        return;
    // Emptied first, so every early return leaves an empty string to mark a URL that was not
    // converted.
    result[0] = '\0';
    std::string_view text = View(url);
    if (!QuelmTextUtil::StartsWithIgnoreCase(text, "file://"))
        return;
    std::string_view rest = text.substr(7);
    std::string local;
    if (rest.substr(0, 2) == "//") {
        local = rest;
    } else {
        if (QuelmTextUtil::StartsWithIgnoreCase(rest, "localhost/"))
            rest.remove_prefix(10);
        else if (!rest.empty() && rest[0] == '/')
            rest.remove_prefix(1);
        if (rest.size() >= 2 && rest[1] == '|') {
            local = rest;
            local[1] = ':';
        } else {
            local = "C:/";
            local += rest;
        }
    }
    for (char& c : local) {
        if (c == '/')
            c = '\\';
    }
    // Too long a path is dropped rather than cut, as a cut one could name a different file.
    if (local.size() > static_cast<size_t>(kMaxPathChars))
        return;  // no path field holds it
    CopyBounded(result, local, QK_PATH_SIZE);
}

void QuelmResourceMgr::ConvertLocalFiletoURL(const char* path, char* result)
{
    if (!result)
        return;
    std::string_view text = View(path);
    std::string url;
    if (text.size() >= 3 && text[1] == ':' && text[2] == '\\') {
        url = "file://localhost/";
        url += text[0];
        url += '|';
        for (char c : text.substr(2))
            url += c == '\\' ? '/' : c;
    } else if (text.substr(0, 2) == "\\\\") {
        url = "file://";
        for (char c : text)
            url += c == '\\' ? '/' : c;
    } else {
        url = text;
    }
    CopyBounded(result, url, QK_URL_SIZE);
}

// Tells the executable format, not a version number: 1 for a 16-bit NE file, 2 for a PE file, 0
// for anything else and -1 when the file cannot be opened.
int QuelmResourceMgr::GetExeFileVersion(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    BYTE header[65] = {};
    DWORD got = 0;
    int answer = 0;
    // The file must begin with "MZ" and reach at least 0x3E bytes, so that both offset bytes at
    // 0x3C and 0x3D were really read.
    if (ReadFile(file, header, sizeof header, &got, nullptr) && got >= 2 && header[0] == 0x4D && header[1] == 0x5A &&
        got >= 0x3E) {
        // Only the low word of the new-header offset is used.
        const LONG offset = header[0x3C] | (header[0x3D] << 8);
        BYTE next[64] = {};
        if (SetFilePointer(file, offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
            ReadFile(file, next, sizeof next, &got, nullptr) && got >= 2) {
            if (next[0] == 0x4E && next[1] == 0x45)
                answer = 1;
            else if (next[0] == 0x50 && next[1] == 0x45)
                answer = 2;
        }
    }
    CloseHandle(file);
    return answer;
}

void QuelmResourceMgr::GetModNameFromHTask(HTASK, char* buffer)
{
    if (buffer)
        buffer[0] = '\0';
}

void QuelmResourceMgr::GetExeNameFromHTask(HTASK, char* buffer)
{
    if (buffer)
        buffer[0] = '\0';
}

// The name is not used. Goes through the top-level windows and answers the first that is visible,
// has no owner and passes the class and title tests, or null.
HWND QuelmResourceMgr::hwndFromExe(const char*)
{
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetWindow(window, GW_OWNER) || !IsWindowVisible(window))
            continue;
        char className[250] = {};
        GetClassNameA(window, className, sizeof className);
        if (QuelmTextUtil::Lower(className).find("afx:b:14ae:6:") == std::string::npos)
            continue;
        char title[256] = {};
        GetWindowTextA(window, title, sizeof title);
        const std::string lower = QuelmTextUtil::Lower(title);
        if (lower.find("netscape") == std::string::npos || lower.find("hidden") != std::string::npos)
            continue;
        // The word sought in the title has eight letters, so in a title that begins with it index
        // 8 is the character right after; an apostrophe there rules the window out.
        if (lower.size() > 8 && lower[8] == '\'')
            continue;
        return window;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------
// Screen operations

void QuelmResourceMgr::Invalidator(const RECT* rectangle)
{
    if (!rectangle)
        return;
    // A popup is shown over the area and taken away again, which makes the windows below repaint
    // what it covered. The rectangle is in screen coordinates.
    HWND window = CreateWindowExA(0, "QuelmContainer", "", WS_POPUP, rectangle->left, rectangle->top,
                                  rectangle->right - rectangle->left, rectangle->bottom - rectangle->top, nullptr,
                                  nullptr, m_instance, nullptr);
    if (!window)
        return;
    ShowWindow(window, SW_SHOW);
    ShowWindow(window, SW_HIDE);
    DestroyWindow(window);
}

// Draws a dotted grey line by Bresenham's method, both end points included in the walk and every
// second point set. From (0,0) to (4,2) it sets (0,0), (2,1) and (4,2).
void QuelmResourceMgr::SpecialLine(int x1, int y1, int x2, int y2, HDC dc)
{
    if (!dc || !(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT))
        return;
    RECT clip = {};
    // Points outside the clip box are skipped but still walked, so the dots keep their rhythm when
    // only part of the line is visible.
    GetClipBox(dc, &clip);
    const COLORREF grey = RGB(128, 128, 128);
    const int dx = std::abs(x2 - x1);
    // Kept negative, so that a single error term serves both axes and all slopes and directions.
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    bool draw = true;
    for (int x = x1, y = y1;;) {
        if (draw && x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
            SetPixel(dc, x, y, grey);
        draw = !draw;
        if (x == x2 && y == y2)
            break;
        // Computed once, before either step changes the error; both tests must see the same value,
        // and when both hold the line moves diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// The right and bottom edges are drawn on the given coordinates themselves, one pixel beyond where
// FillRect would stop.
void QuelmResourceMgr::SpecialFrame(const RECT* r, HDC dc)
{
    if (!r)
        return;
    SpecialLine(r->left, r->top, r->right, r->top, dc);
    SpecialLine(r->left, r->bottom, r->right, r->bottom, dc);
    SpecialLine(r->left, r->top, r->left, r->bottom, dc);
    SpecialLine(r->right, r->top, r->right, r->bottom, dc);
}

// Marks an area with a dotted frame and both diagonals. The last argument has no effect, and a
// null window draws on the screen.
void QuelmResourceMgr::ShowInvalidateRect(HWND window, const RECT* rectangle, int)
{
    if (!rectangle)
        return;
    HDC dc = GetDC(window);
    if (!dc)
        return;
    // Grown by one pixel on each side, so the frame lies around the area.
    RECT grown = {rectangle->left - 1, rectangle->top - 1, rectangle->right + 1, rectangle->bottom + 1};
    SpecialFrame(&grown, dc);
    SpecialLine(grown.right, grown.top, grown.left, grown.bottom, dc);
    SpecialLine(grown.left, grown.top, grown.right, grown.bottom, dc);
    ReleaseDC(window, dc);
}

void QuelmResourceMgr::InstallDDAFunction() {}
