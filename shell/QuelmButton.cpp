#include "shell/QuelmButton.h"

#include <cctype>
#include <cstring>
#include <new>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStringCache.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmXImageCache.h"
#include "kit/QuelmVocabulary.h"
#include "picture/QuelmPicture.h"
#include "win32/dc_scope.h"

namespace {

constexpr UINT kStyleAcceptsDeletable = 0x10;
constexpr UINT kModeEdit = 0x2;
constexpr int kNameSize = QK_STRING_COPY_SIZE;

// The release point in the parent's coordinates: signed window coordinates plus the
// parent's scroll positions.
POINT ReleasePoint(QuelmObject* object, LPARAM lParam)
{
    POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (QuelmContainer* parent = object->pGetParentContainer()) {
        point.x += parent->nGetHscrollPos();
        point.y += parent->nGetVscrollPos();
    }
    return point;
}

bool Inside(const RECT& r, POINT p) { return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom; }

RECT Drawn(QuelmObject* object, RECT* area)
{
    QuelmContainer* parent = object->pGetParentContainer();
    return parent ? *parent->rcGetRelativeRect(area) : *area;
}

// A device context for drawing outside a paint: the given one, else one of the parent's
// window, released when the scope ends.
class DrawingDC {
public:
    DrawingDC(QuelmObject* object, HDC given) : m_dc(given)
    {
        if (!m_dc && object->pGetParentContainer()) {
            m_window = object->hwndGetParent();
            m_dc = GetDC(m_window);
            m_own = m_dc != nullptr;
        }
    }
    ~DrawingDC()
    {
        if (m_own)
            ReleaseDC(m_window, m_dc);
    }
    DrawingDC(const DrawingDC&) = delete;
    DrawingDC& operator=(const DrawingDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HWND m_window = nullptr;
    bool m_own = false;
};

}  // namespace

QuelmButton::QuelmButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmControl(classID, parent, after, manager)
{
    SetStateFlagOff(QUELM_STATE_PRESSED | QUELM_STATE_CHECKED);
}

QuelmButton::QuelmButton(QuelmObject* other, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmControl(other, parent, after, manager)
{
    QuelmButton::AbsorbAttributes(other, 0);
}

QuelmButton::~QuelmButton()
{
    for (int key = 0; key < kBitmapKeys; ++key) {
        ReleaseBitmap(static_cast<BitmapKey>(key));
        if (m_nNames[key] > 0) {
            if (QuelmStringCache* strings = StringCache())
                strings->RemoveStringFromCache(m_nNames[key]);
        }
        m_nNames[key] = 0;
    }
}

QuelmObject* QuelmButton::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmButton(this, parent, after, pGetSessionMgr());
}

void QuelmButton::AbsorbAttributes(QuelmObject* other, int flag)
{
    if (!other || other == this)
        return;
    if (auto* button = dynamic_cast<QuelmButton*>(other)) {
        QuelmXImageCache* images = ImageCache();
        for (int key = 0; key < kBitmapKeys; ++key) {
            HBITMAP bitmap = button->m_hBitmaps[key];
            m_hBitmaps[key] = bitmap && images ? images->AddBitMapToCache(bitmap) : nullptr;
        }
        char name[kNameSize];
        for (int key = 0; key < kBitmapKeys; ++key) {
            m_nNames[key] = 0;
            button->GetName(static_cast<BitmapKey>(key), name);
            SetName(static_cast<BitmapKey>(key), name);
        }
    }
    SetStateFlagOff(QUELM_STATE_CHECKED | QUELM_STATE_PRESSED);
    if (flag)
        QuelmControl::AbsorbAttributes(other, flag);
}

// Caches.

QuelmXImageCache* QuelmButton::ImageCache()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    return resources ? resources->pGetImageCache() : nullptr;
}

QuelmStringCache* QuelmButton::StringCache()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    return resources ? resources->pGetStringCache() : nullptr;
}

void QuelmButton::SetName(BitmapKey key, const char* name)
{
    QuelmStringCache* strings = StringCache();
    if (m_nNames[key] != 0 && strings)
        strings->RemoveStringFromCache(m_nNames[key]);
    m_nNames[key] = strings && name && *name ? strings->AddStringToCache(name) : 0;
}

void QuelmButton::GetName(BitmapKey key, char* buffer)
{
    if (!buffer)
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources)
        resources->CopyString(buffer, m_nNames[key]);
    else
        buffer[0] = '\0';
}

void QuelmButton::ReleaseBitmap(BitmapKey key)
{
    if (m_hBitmaps[key]) {
        if (QuelmXImageCache* images = ImageCache())
            images->RemoveBitMapFromCache(m_hBitmaps[key]);
    }
    m_hBitmaps[key] = nullptr;
}

void QuelmButton::LoadPair(BitmapKey first)
{
    char names[2][kNameSize];
    GetName(first, names[0]);
    GetName(static_cast<BitmapKey>(first + 1), names[1]);
    ReleaseBitmap(first);
    ReleaseBitmap(static_cast<BitmapKey>(first + 1));
    QuelmXImageCache* images = ImageCache();
    for (int i = 0; i < 2; ++i)
        m_hBitmaps[first + i] = images && names[i][0] ? images->AddBitMapToCache(names[i]) : nullptr;
}

// Handles.

HBITMAP QuelmButton::hSetNormalBitmap(HBITMAP bitmap) { return m_hBitmaps[kNormal] = bitmap; }
HBITMAP QuelmButton::hGetNormalBitmap() { return m_hBitmaps[kNormal]; }
HBITMAP QuelmButton::hSetCheckedBitmap(HBITMAP bitmap) { return m_hBitmaps[kChecked] = bitmap; }
HBITMAP QuelmButton::hGetCheckedBitmap() { return m_hBitmaps[kChecked]; }
HBITMAP QuelmButton::hSetPressedBitmap(HBITMAP bitmap) { return m_hBitmaps[kPressed] = bitmap; }
HBITMAP QuelmButton::hGetPressedBitmap() { return m_hBitmaps[kPressed]; }
HBITMAP QuelmButton::hSetPressedCheckedBitmap(HBITMAP bitmap) { return m_hBitmaps[kPressedChecked] = bitmap; }
HBITMAP QuelmButton::hGetPressedCheckedBitmap() { return m_hBitmaps[kPressedChecked]; }
HBITMAP QuelmButton::hSetDisabledBitmap(HBITMAP bitmap) { return m_hBitmaps[kDisabled] = bitmap; }
HBITMAP QuelmButton::hGetDisabledBitmap() { return m_hBitmaps[kDisabled]; }
HBITMAP QuelmButton::hSetDisabledPressedBitmap(HBITMAP bitmap) { return m_hBitmaps[kDisabledPressed] = bitmap; }
HBITMAP QuelmButton::hGetDisabledPressedBitmap() { return m_hBitmaps[kDisabledPressed]; }
HBITMAP QuelmButton::hSetSmallBitmap(HBITMAP bitmap) { return m_hBitmaps[kSmall] = bitmap; }
HBITMAP QuelmButton::hGetSmallBitmap() { return m_hBitmaps[kSmall]; }
HBITMAP QuelmButton::hSetSmallPressedBitmap(HBITMAP bitmap) { return m_hBitmaps[kSmallPressed] = bitmap; }
HBITMAP QuelmButton::hGetSmallPressedBitmap() { return m_hBitmaps[kSmallPressed]; }

int QuelmButton::nSetNormalNameStrIndex(int handle) { return m_nNames[kNormal] = handle; }
int QuelmButton::nGetNormalNameStrIndex() { return m_nNames[kNormal]; }
int QuelmButton::nSetPressedNameStrIndex(int handle) { return m_nNames[kPressed] = handle; }
int QuelmButton::nGetPressedNameStrIndex() { return m_nNames[kPressed]; }
int QuelmButton::nSetCheckedNameStrIndex(int handle) { return m_nNames[kChecked] = handle; }
int QuelmButton::nGetCheckedNameStrIndex() { return m_nNames[kChecked]; }
int QuelmButton::nSetPressedCheckedNameStrIndex(int handle) { return m_nNames[kPressedChecked] = handle; }
int QuelmButton::nGetPressedCheckedNameStrIndex() { return m_nNames[kPressedChecked]; }
int QuelmButton::nSetDisabledNameStrIndex(int handle) { return m_nNames[kDisabled] = handle; }
int QuelmButton::nGetDisabledNameStrIndex() { return m_nNames[kDisabled]; }
int QuelmButton::nSetDisabledPressedNameStrIndex(int handle) { return m_nNames[kDisabledPressed] = handle; }
int QuelmButton::nGetDisabledPressedNameStrIndex() { return m_nNames[kDisabledPressed]; }
int QuelmButton::nSetSmallNameStrIndex(int handle) { return m_nNames[kSmall] = handle; }
int QuelmButton::nGetSmallNameStrIndex() { return m_nNames[kSmall]; }
int QuelmButton::nSetSmallPressedNameStrIndex(int handle) { return m_nNames[kSmallPressed] = handle; }
int QuelmButton::nGetSmallPressedNameStrIndex() { return m_nNames[kSmallPressed]; }

void QuelmButton::LoadNormalBitmaps() { LoadPair(kNormal); }
void QuelmButton::LoadCheckedBitmaps() { LoadPair(kChecked); }
void QuelmButton::LoadDisabledBitmaps() { LoadPair(kDisabled); }
void QuelmButton::LoadSmallBitmaps() { LoadPair(kSmall); }

void QuelmButton::GetNormalName(char* buffer) { GetName(kNormal, buffer); }
void QuelmButton::GetPressedName(char* buffer) { GetName(kPressed, buffer); }
void QuelmButton::GetCheckedName(char* buffer) { GetName(kChecked, buffer); }
void QuelmButton::GetPressedCheckedName(char* buffer) { GetName(kPressedChecked, buffer); }
void QuelmButton::GetSmallName(char* buffer) { GetName(kSmall, buffer); }
void QuelmButton::GetSmallPressedName(char* buffer) { GetName(kSmallPressed, buffer); }
void QuelmButton::GetDisabledName(char* buffer) { GetName(kDisabled, buffer); }
void QuelmButton::GetDisabledPressedName(char* buffer) { GetName(kDisabledPressed, buffer); }

void QuelmButton::SetNormalName(char* name) { SetName(kNormal, name); }
void QuelmButton::SetPressedName(char* name) { SetName(kPressed, name); }
void QuelmButton::SetCheckedName(char* name) { SetName(kChecked, name); }
void QuelmButton::SetPressedCheckedName(char* name) { SetName(kPressedChecked, name); }
void QuelmButton::SetSmallName(char* name) { SetName(kSmall, name); }
void QuelmButton::SetSmallPressedName(char* name) { SetName(kSmallPressed, name); }
void QuelmButton::SetDisabledName(char* name) { SetName(kDisabled, name); }
void QuelmButton::SetDisabledPressedName(char* name) { SetName(kDisabledPressed, name); }

// The bitmap list.

void QuelmButton::AppendBitmapListEntry(const char* name, std::string& list, char key)
{
    if (!name || !*name)
        return;
    const char* slash = std::strrchr(name, '\\');
    list += slash ? slash + 1 : name;
    list += ';';
    list += key;
}

void QuelmButton::StoreBitmapList()
{
    std::string list;
    char name[kNameSize];
    for (int key = 0; key < kBitmapKeys; ++key) {
        GetName(static_cast<BitmapKey>(key), name);
        AppendBitmapListEntry(name, list, static_cast<char>('1' + key));
    }
    if (!list.empty())
        SetObjectLink(list.data());
}

void QuelmButton::ParseBitmapList()
{
    char buffer[kNameSize];
    GetObjectLink(buffer);
    const std::string link(buffer);
    size_t at = 0;
    for (;;) {
        const size_t semicolon = link.find(';', at);
        if (semicolon == std::string::npos || semicolon + 1 >= link.size())
            break;
        const std::string name = link.substr(at, semicolon - at);
        const char key = link[semicolon + 1];
        at = semicolon + 2;
        if (key >= '1' && key <= '8')
            SetName(static_cast<BitmapKey>(key - '1'), name.c_str());
    }
}

int QuelmButton::StreamOut(QuelmStream* stream)
{
    StoreBitmapList();
    return QuelmObject::StreamOut(stream);
}

void QuelmButton::AssignImage()
{
    QuelmObject::AssignImage();
    QuelmContainer* parent = pGetParentContainer();
    if (!parent || parent->nGetWindowType() == QK_WINDOW_NONE)
        return;
    char file[kNameSize] = {};
    GetRecommendedImageFile(file);
    file[kNameSize - 1] = '\0';
    for (char* p = file; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (std::strstr(file, ".BMP")) {
        SetName(kNormal, file);
        SetName(kPressed, file);
        LoadNormalBitmaps();
    }
    ParseBitmapList();
    if (m_nNames[kNormal] || m_nNames[kPressed])
        LoadNormalBitmaps();
    if (m_nNames[kChecked] || m_nNames[kPressedChecked])
        LoadCheckedBitmaps();
    if (m_nNames[kDisabled] || m_nNames[kDisabledPressed])
        LoadDisabledBitmaps();
    if (m_nNames[kSmall] || m_nNames[kSmallPressed])
        LoadSmallBitmaps();
}

// Mouse and commands.

HWND QuelmButton::WorkWindow(HWND window) { return (m_uStyle & QUELM_STYLE_OWNWINDOW) ? window : hwndGetParent(); }

bool QuelmButton::HitsRelease(LPARAM lParam)
{
    const POINT point = ReleasePoint(this, lParam);
    return Inside(m_rcImageArea, point) || Inside(m_rcTitleArea, point);
}

void QuelmButton::RequestRepaint() { RequestPaint(0x0A, QK_PAINT_OFF_SCREEN, nullptr, nullptr); }

UINT QuelmButton::CommandOf(UINT controlID)
{
    return controlID > 10000 && controlID < 0x7FFF ? controlID + QUELM_BUTTON_COMMAND_OFFSET : controlID;
}

LRESULT QuelmButton::Fire(HWND workWindow)
{
    if (m_pResponderObject)
        return m_pResponderObject->MessageProc(m_pResponderObject->hwndGetPaintWindow(), QK_WM_COMMAND_MESSAGE,
                                               LOWORD(m_uControlID), 0);
    QuelmContainer* parent = pGetParentContainer();
    PostMessageA(hwndGetParent(), QK_WM_COMMAND_MESSAGE, CommandOf(m_uControlID), 0);
    if (m_uResponderMessage != 0 && parent)
        return parent->MessageProc(workWindow, m_uResponderMessage, static_cast<WPARAM>(m_lResponderParam1),
                                   m_lResponderParam2);
    return 0;
}

LRESULT QuelmButton::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND work = WorkWindow(window);
    QuelmContainer* parent = pGetParentContainer();
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    switch (message) {
    case WM_PAINT: {
        if (!work)
            return 0;
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(work, &paint);
        RenderImage(paint.fErase ? 1 : 0, dc, &paint.rcPaint);
        RenderTitle(paint.fErase ? 1 : 0, dc, &paint.rcPaint);
        EndPaint(work, &paint);
        return 0;
    }
    case WM_MOUSEMOVE:
        RequestRepaint();
        return 0;
    case WM_LBUTTONDOWN:
        if (m_uState & QUELM_STATE_GRAYED)
            return 0;
        if ((m_uStyle & QUELM_STYLE_TEMPLATE) || (parent && (parent->nGetMode() & kModeEdit)))
            return QuelmObject::MessageProc(work, message, wParam, lParam);
        if (containers)
            containers->SetCapture(this);
        QuelmObject::MessageProc(work, message, wParam, lParam);
        SetStateFlagOn(QUELM_STATE_PRESSED);
        RequestRepaint();
        return 0;
    case WM_LBUTTONUP: {
        if (m_uState & QUELM_STATE_GRAYED)
            return 0;
        SetStateFlagOff(QUELM_STATE_PRESSED);
        const bool hit = HitsRelease(lParam);
        if (hit || (containers && containers->GetCapture() == this)) {
            if (containers)
                containers->ReleaseCapture();
            ::ReleaseCapture();
            RequestRepaint();
            if (HWND paintWindow = hwndGetPaintWindow())
                UpdateWindow(paintWindow);
            return hit ? Fire(work) : 0;
        }
        return QuelmObject::MessageProc(work, message, wParam, lParam);
    }
    default:
        return QuelmObject::MessageProc(work, message, wParam, lParam);
    }
}

// Drawing.

void QuelmButton::RenderImage(int, HDC dc, RECT*)
{
    const RECT r = Drawn(this, &m_rcImageArea);
    DrawingDC drawing(this, dc);
    if (!drawing.Get())
        return;
    const bool pressed = (m_uState & QUELM_STATE_PRESSED) != 0;
    const bool checked = (m_uState & QUELM_STATE_CHECKED) != 0;
    HBITMAP bitmap = pressed && checked ? m_hBitmaps[kPressedChecked]
                     : pressed          ? m_hBitmaps[kPressed]
                     : checked          ? m_hBitmaps[kChecked]
                                        : m_hBitmaps[kNormal];
    if (!bitmap)
        return;
    const int shift = (m_uState & QUELM_STATE_GRAYED) ? 3 : 0;
    DrawBitmap(drawing.Get(), r.left + shift, r.top + shift, bitmap, 0, 0);
}

void QuelmButton::RenderTitleBackground(int, HDC dc, RECT*)
{
    QuelmContainer* parent = pGetParentContainer();
    const bool focused = (m_uState & QUELM_STATE_FOCUS) ||
                         (parent && (parent->nGetState() & QUELM_STATE_FOCUS) && parent->pGetCurrentObject() == this);
    if (!focused || !dc)
        return;
    RECT r = Drawn(this, &m_rcTitleArea);
    DrawFocusRect(dc, &r);
}

void QuelmButton::RenderTitle(int, HDC dc, RECT*)
{
    QuelmContainer* parent = pGetParentContainer();
    if (parent && parent->nGetShowText() == 0)
        return;
    DrawingDC drawing(this, dc);
    HDC target = drawing.Get();
    if (!target)
        return;
    RECT r = Drawn(this, &m_rcTitleArea);
    const bool pushButton = nGetClassID() == QK_CLASSID_PUSH_BUTTON;
    if (pushButton && (m_uState & QUELM_STATE_PRESSED)) {
        r.left += 1;
        r.top += 1;
        r.right += 1;
        r.bottom += 1;
    }
    const int previousMode = SetBkMode(target, TRANSPARENT);
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    win32::SelectedObject font(target, fonts && parent ? fonts->hGetFont(parent->nGetFont()) : nullptr);
    COLORREF colour = GetSysColor(COLOR_BTNTEXT);
    if (m_uState & QUELM_STATE_GRAYED) {
        colour = GetSysColor(COLOR_GRAYTEXT);
        if (colour == GetSysColor(COLOR_BTNFACE))
            colour = RGB(0x80, 0x80, 0x80);
    }
    const COLORREF previousColour = SetTextColor(target, colour);

    char title[kNameSize];
    GetTitle(title);
    if (title[0]) {
        UINT format = DT_SINGLELINE;
        if (pushButton && m_hBitmaps[kNormal]) {
            format |= DT_CENTER | DT_BOTTOM;
        } else if (pushButton) {
            format |= DT_VCENTER;
            switch (uGetTitleAlignment()) {
            case 1:
                format |= DT_LEFT;
                r.left += 4;
                break;
            case 2:
                format |= DT_RIGHT;
                r.right -= 4;
                break;
            default:
                format |= DT_CENTER;
                break;
            }
        } else {
            format |= DT_VCENTER | DT_LEFT;
        }
        DrawTextA(target, title, -1, &r, format);
    }

    SetTextColor(target, previousColour);
    SetBkMode(target, previousMode);
}

// Layout.

void QuelmButton::Position(int x, int y)
{
    if (x == -1 || y == -1) {
        x = 5;
        y = 5;
        // Below the siblings: each one whose image reaches below the running y pushes
        // it under that sibling's title.
        if (QuelmContainer* parent = pGetParentContainer()) {
            for (QuelmObject* child = parent->pGetFirstChild(); child; child = child->pGetNextSibling()) {
                if (child != this && child->rcGetImageArea()->top + 10 > y)
                    y = child->rcGetTitleArea()->bottom + 10;
            }
        }
    }
    auto move = [x, y](RECT& area) {
        const LONG width = area.right - area.left;
        const LONG height = area.bottom - area.top;
        area = RECT{x, y, x + width, y + height};
    };
    move(m_rcImageArea);
    move(m_rcTitleArea);
}

// Drag and drop.

int QuelmButton::WillIAcceptTheDraggedObjects()
{
    if (m_uState & QUELM_STATE_GRAYED)
        return 0;
    if (!QuelmObject::WillIAcceptTheDraggedObjects())
        return 0;
    if (!(m_uStyle & kStyleAcceptsDeletable))
        return 1;
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    QuelmObject* dragged = drags ? drags->pGetDraggedObject() : nullptr;
    if (!dragged)
        return 0;
    // The drag's source is the dragged object's container.
    QuelmContainer* source = dragged->pGetParentContainer();
    if (source && (dragged->nGetState() & QUELM_STATE_SELECTED)) {
        int selected = 0;
        for (QuelmObject* child = source->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (child->nGetState() & QUELM_STATE_SELECTED)
                ++selected;
        }
        if (selected > 1)
            return source->AmIDeleteable();
    }
    return dragged->AmIDeleteable();
}

LONG QuelmButton::Drop(QuelmObject*, ULONG, POINT*, ULONG*)
{
    if (!WillIAcceptTheDraggedObjects())
        return 0;
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    QuelmObject* dragged = drags ? drags->pGetDraggedObject() : nullptr;
    if (!dragged)
        return 0;
    const UINT id = m_uControlID > 10000 ? m_uControlID + QUELM_BUTTON_COMMAND_OFFSET : m_uControlID;
    PostMessageA(hwndGetParent(), QK_WM_COMMAND_MESSAGE, id + 1,
                 reinterpret_cast<LPARAM>(dragged->pGetParentContainer()));
    return 0;
}
