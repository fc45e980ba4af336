// The session's holder of shared resources: kit paths and the ini file name, win.ini
// date and time conventions, pens, brushes, icons, cursors, the string and image
// caches, layout metrics, object timers and a set of small utilities.
#pragma once

#include <string>

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"
#include "kit/QuelmStringCache.h"
#include "kit/QuelmXImageCache.h"

class QuelmContainer;
class QuelmStream;

// Sizes of the fixed text fields.
constexpr int QK_PATH_SIZE = 145;          // paths and the ini file name, with the terminator
constexpr int QK_UNIQUE_NAME_SIZE = 148;   // buffer in which unique names are built
constexpr int QK_STRING_COPY_SIZE = 1024;  // string-cache texts copied out, with the terminator
constexpr int QK_TITLE_SIZE = 256;         // object titles, with the terminator
constexpr int QK_URL_SIZE = 256;           // file URLs made from local paths, with the terminator
constexpr int QK_SHORT_DATE_SIZE = 10;

constexpr int QK_PEN_COUNT = 10;
constexpr int QK_BRUSH_COUNT = 50;
constexpr int QK_FIXED_BRUSH_COUNT = 16;
constexpr int QK_TIMER_COUNT = 30;

// The nine icons loaded from the kit module, in field order.
enum QuelmKitIcon {
    QK_ICON_QUELM = 0,
    QK_ICON_DATA,
    QK_ICON_FOLDER,
    QK_ICON_COLLAPSE,
    QK_ICON_EXPAND,
    QK_ICON_MCOLLAPSE,
    QK_ICON_MEXPAND,
    QK_ICON_MULTDRAG,
    QK_ICON_MMULTDRAG,
    QK_ICON_COUNT
};

// The five system-colour brushes, in field order.
enum QuelmSystemBrush {
    QK_SYSBRUSH_MENU = 0,
    QK_SYSBRUSH_HIGHLIGHT,
    QK_SYSBRUSH_ACTIVE_CAPTION,
    QK_SYSBRUSH_INACTIVE_CAPTION,
    QK_SYSBRUSH_BUTTON_FACE,
    QK_SYSBRUSH_COUNT
};

// The nine layout metrics, in field order.
enum QuelmLayoutMetric {
    QK_METRIC_LARGE_ICON_WIDTH = 0,
    QK_METRIC_LARGE_ICON_HEIGHT,
    QK_METRIC_SMALL_ICON_WIDTH,
    QK_METRIC_SMALL_ICON_HEIGHT,
    QK_METRIC_ICON_CELL_WIDTH,
    QK_METRIC_ICON_TITLE_HEIGHT,
    QK_METRIC_OPEN_CONTAINER,  // read by file objects when they open a container
    QK_METRIC_TAB_WIDTH,
    QK_METRIC_NINTH,           // 28 on screens wider than 800 pixels, else 23
    QK_METRIC_COUNT
};

class QK_EXPORT QuelmResourceMgr : public QuelmSession {
public:
    QuelmResourceMgr(HINSTANCE instance, QuelmSessionMgr* manager);
    ~QuelmResourceMgr() override;

    QuelmResourceMgr(const QuelmResourceMgr&) = delete;
    QuelmResourceMgr& operator=(const QuelmResourceMgr&) = delete;

    // Own virtual operations, after the session slots.
    virtual HCURSOR SetObjectCursor(HCURSOR cursor);
    virtual HCURSOR SetDefaultCursor(HCURSOR cursor);
    virtual HCURSOR GetDefaultCursor();

    // Construction and resources.
    void LoadResources();
    void CreatePensAndBrushes();
    void DeletePensAndBrushes();
    int CreateABrush(COLORREF colour);
    void DeleteABrush(int index);
    void HandleWinINIChange(const char* section);
    void ReadWinINI(const char* unused);
    void LoadNewMRI(int language);
    int CopyString(char* buffer, int handle);
    void SetDesiredFile(const char* name);
    void SetDesiredTitle(const char* title);
    int GetDesiredFile(char* buffer);
    int GetDesiredTitle(char* buffer);
    int CopyFileA(const char* from, const char* to);

    // Timers and time.
    int CreateObjectTimer(HWND window, UINT interval);
    int CreateObjectTimer(QuelmContainer* container, UINT interval);
    void KillObjectTimer(int id);
    int ChangeObjectTimerDuration(int id, UINT interval);
    void ResetTime();
    DWORD GetElapsedTime();
    int nGetObjectTimerUseCount(int id) const;  // 0 for a free or unknown ID

    // Names, numbers and files. Result buffers: unique names and local files QK_PATH_SIZE
    // bytes, titles QK_TITLE_SIZE, numbers at least 16, URLs QK_URL_SIZE.
    void MakeUniqueName(const char* directory, const char* base, const char* extension, char* result);
    void MakeUniqueTitle(QuelmContainer* container, const char* title, char* result);
    void MakeNumericStringWithCommas(long value, char* result);
    QuelmStream* OpenFolderFile(char* name, unsigned int flags, int extra);
    QuelmStream* CloseFolderFile(QuelmStream* stream);
    void ConvertURLtoLocalFile(const char* url, char* result);
    void ConvertLocalFiletoURL(const char* path, char* result);
    int GetExeFileVersion(const char* path);
    void GetModNameFromHTask(HTASK task, char* buffer);
    void GetExeNameFromHTask(HTASK task, char* buffer);
    HWND hwndFromExe(const char* name);

    // Screen operations.
    void Invalidator(const RECT* rectangle);
    void SpecialLine(int x1, int y1, int x2, int y2, HDC dc);
    void SpecialFrame(const RECT* rectangle, HDC dc);
    void ShowInvalidateRect(HWND window, const RECT* rectangle, int flag);
    void InstallDDAFunction();

    // Fields.
    HINSTANCE hGetInstance() const { return m_instance; }
    HWND hwndSetAppWindow(HWND window) { return m_appWindow = window; }
    HWND hwndGetAppWindow() const { return m_appWindow; }
    HWND hwndSetAppClientWindow(HWND window) { return m_appClientWindow = window; }
    HWND hwndGetAppClientWindow() const { return m_appClientWindow; }

    HPEN hGetPen(int number) const;  // 1 to 10
    HBRUSH hGetSystemBrush(QuelmSystemBrush which) const;
    HBRUSH hGetBrush(int index) const;  // 0 to 49; null for an empty slot or a bad index
    COLORREF GetBrushColor(int index) const;
    HICON hGetIcon(QuelmKitIcon which) const;
    HBITMAP hGetRipBitmap() const { return m_ripBitmap; }
    HCURSOR hGetObjectCursor() const { return m_objectCursor; }
    HCURSOR hGetNoDropCursor() const { return m_noDropCursor; }
    HCURSOR hGetDragCopyCursor() const { return m_dragCopyCursor; }
    COLORREF GetHighlightColor() const { return m_highlightColour; }
    COLORREF GetHighlightTextColor() const { return m_highlightTextColour; }
    COLORREF GetButtonFaceColor() const { return m_buttonFaceColour; }

    QuelmStringCache* pGetStringCache() { return &m_stringCache; }
    QuelmXImageCache* pGetImageCache() { return &m_imageCache; }

    int nGetLayoutMetric(QuelmLayoutMetric metric) const;
    int nSetLayoutMetric(QuelmLayoutMetric metric, int value);
    int nGetLargeIconWidth() const { return m_metrics[QK_METRIC_LARGE_ICON_WIDTH]; }
    int nGetLargeIconHeight() const { return m_metrics[QK_METRIC_LARGE_ICON_HEIGHT]; }
    int nGetSmallIconWidth() const { return m_metrics[QK_METRIC_SMALL_ICON_WIDTH]; }
    int nGetSmallIconHeight() const { return m_metrics[QK_METRIC_SMALL_ICON_HEIGHT]; }
    int nGetIconCellWidth() const { return m_metrics[QK_METRIC_ICON_CELL_WIDTH]; }
    int nGetIconTitleHeight() const { return m_metrics[QK_METRIC_ICON_TITLE_HEIGHT]; }
    int nGetTabWidth() const { return m_metrics[QK_METRIC_TAB_WIDTH]; }

    // Paths: getters copy the field with its terminator into a buffer of QK_PATH_SIZE
    // bytes; setters copy at most 144 characters and return their argument.
    void GetSystemPath(char* buffer) const;
    void GetDesktopPath(char* buffer) const;
    void GetAppPath(char* buffer) const;
    void GetHelpPath(char* buffer) const;
    void GetDataPath(char* buffer) const;
    void GetOSPath(char* buffer) const;
    const char* szSetSystemPath(const char* path);
    const char* szSetDesktopPath(const char* path);
    const char* szSetAppPath(const char* path);
    const char* szSetHelpPath(const char* path);
    const char* szSetDataPath(const char* path);
    const char* szSetOSPath(const char* path);
    const char* szGetSystemPath() const { return m_systemPath; }
    const char* szGetDataPath() const { return m_dataPath; }
    const char* szGetIniFile() const { return m_iniFile; }
    const char* szSetIniFile(const char* name);
    // The folder of the session's work files (pictures converted for the renderer, data
    // fetched for a world), ending with a backslash: a folder of its own in the temporary
    // folder, deleted with everything in it when the manager goes; the data path when
    // none could be made.
    const char* szGetWorkPath() const { return m_workPath.c_str(); }

    // win.ini conventions.
    void GetShortDateFormat(char* buffer) const;  // at least QK_SHORT_DATE_SIZE bytes
    int nGetTimeFormat() const { return m_timeFormat; }
    char cGetDateSeparator() const { return m_dateSeparator; }
    char cGetTimeSeparator() const { return m_timeSeparator; }

private:
    void ReadSystemPaths();
    void MakeWorkPath();
    void DeleteWorkPath();
    void CreateSystemColourObjects();
    void DeleteSystemColourObjects();
    void TakeSystemColours();
    int FindTimerSlot(int id) const;
    HINSTANCE ResourceModule() const;

    HINSTANCE m_instance = nullptr;
    std::string m_workPath;
    bool m_ownWorkPath = false;
    HWND m_appWindow = nullptr;
    HWND m_appClientWindow = nullptr;
    HPEN m_pens[QK_PEN_COUNT] = {};
    HBRUSH m_systemBrushes[QK_SYSBRUSH_COUNT] = {};
    HBRUSH m_brushes[QK_BRUSH_COUNT] = {};
    COLORREF m_brushColours[QK_BRUSH_COUNT] = {};
    HICON m_icons[QK_ICON_COUNT] = {};
    HBITMAP m_ripBitmap = nullptr;
    HCURSOR m_objectCursor = nullptr;
    HCURSOR m_defaultCursor = nullptr;
    HCURSOR m_noDropCursor = nullptr;
    HCURSOR m_dragCopyCursor = nullptr;
    COLORREF m_highlightColour = 0;
    COLORREF m_highlightTextColour = 0;
    COLORREF m_buttonFaceColour = 0;
    QuelmStringCache m_stringCache;
    QuelmXImageCache m_imageCache;
    int m_metrics[QK_METRIC_COUNT] = {};
    int m_desiredFile = 0;
    int m_desiredTitle = 0;
    char m_shortDate[QK_SHORT_DATE_SIZE] = {};
    char m_iniFile[QK_PATH_SIZE] = {};
    char m_systemPath[QK_PATH_SIZE] = {};
    char m_desktopPath[QK_PATH_SIZE] = {};
    char m_appPath[QK_PATH_SIZE] = {};
    char m_helpPath[QK_PATH_SIZE] = {};
    char m_dataPath[QK_PATH_SIZE] = {};
    char m_osPath[QK_PATH_SIZE] = {};
    BYTE m_timeFormat = 0;
    char m_dateSeparator = 0;
    char m_timeSeparator = 0;
    int m_timerIDs[QK_TIMER_COUNT];
    int m_timerUses[QK_TIMER_COUNT] = {};
    UINT m_timerIntervals[QK_TIMER_COUNT] = {};
    HWND m_timerWindows[QK_TIMER_COUNT] = {};
    DWORD m_startTime = 0;
};
