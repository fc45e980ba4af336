/*
 * Makes icons and cursors from .ico or .cur bytes, from drawn standard shapes and from a caller's
 * bitmaps, and draws them. Each becomes an IconObject in the GDI object table, holding a mask and
 * an image of the same size. Loads by name go through a cache keyed by instance, kind and name,
 * and the icons in it are flagged shared so that DestroyIcon leaves them alone. Drawing ANDs the
 * mask into the target and then XORs the image, so a transparent pixel is a white mask over a
 * black image. The cache stores handles only and has to be cleared whenever the object table is.
 */
#include "Icon.h"

#include "Blit.h"
#include "Dc.h"
#include "Dib.h"
#include "GdiObject.h"
#include "user/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace win32 {

namespace {

constexpr int kIconSize = 32;

// Reads byte by byte, so the data may sit at any alignment and the host's byte order does not
// matter.
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t Le32(const uint8_t* p)
{
    // The casts come before the shifts, so a top byte of 0x80 or more does not overflow a signed
    // int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

HICON AddIcon(std::unique_ptr<IconObject> icon)
{
    return reinterpret_cast<HICON>(AddObject(std::move(icon)));
}

// One image of an .ico/.cur: an information header whose height counts both masks, the colour
// table, the XOR rows, then the 1-bit AND rows.
bool ReadIconImage(const uint8_t* data, size_t size, IconObject& icon)
{
    // The header fields read below lie within the first 40 bytes, so a shorter block is refused
    // before any of them is touched.
    if (size < 40)
        return false;
    uint32_t headerSize = Le32(data);
    if (headerSize < 40 || headerSize > size)
        return false;
    // The height field sits at offset 8. It covers the XOR and AND rows together, so it has to be
    // positive and even.
    int32_t fullHeight = int32_t(Le32(data + 8));
    if (fullHeight <= 0 || fullHeight % 2)
        return false;
    // Parse the XOR image with its true height.
    std::vector<uint8_t> copy(data, data + size);
    int32_t half = fullHeight / 2;
    // The halved height goes into a copy because the input is read-only. A stored 64 becomes 32,
    // and ImageSize then covers just the XOR rows, which puts the mask directly after them.
    std::memcpy(copy.data() + 8, &half, 4);
    DibFormat f;
    size_t bitsOffset = 0;
    // The loop below steps through rows of a fixed stride, which run-length data does not have.
    // Top-down images are refused as well.
    if (!ParsePackedDib(copy.data(), copy.size(), f, bitsOffset) || f.topDown || f.IsRle())
        return false;
    size_t maskStride = DibStride(f.width, 1);
    size_t maskOffset = bitsOffset + f.ImageSize();
    // The min keeps the unsigned subtraction from wrapping when the mask would start past the end.
    // A 32x32 mask needs 32 rows of 4 bytes, 128 in all; with fewer left, the mask stays 0 and the
    // whole icon is opaque.
    bool hasMask = size - std::min(size, maskOffset) >= maskStride * size_t(f.height);
    icon.width = f.width;
    icon.height = f.height;
    icon.image.Reset(f.width, f.height);
    icon.mask.Reset(f.width, f.height, 0);
    for (int scan = 0; scan < f.height; ++scan) {
        int row = f.ImageRow(scan);
        DecodeDibRow(f, copy.data() + bitsOffset + size_t(scan) * f.stride, icon.image.Row(row), f.width);
        if (!hasMask)
            continue;
        const uint8_t* m = copy.data() + maskOffset + size_t(scan) * maskStride;
        // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of byte 1.
        for (int x = 0; x < f.width; ++x)
            icon.mask.Row(row)[x] = ((m[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFu : 0u;
    }
    return true;
}

// Standard icons and cursors, drawn with our own calls into a 32x32 image and mask.
class Sketch {
public:
    // The image starts out black, which Finish reads as transparent, so only what is drawn becomes
    // part of the icon. The transparent background mode keeps text from filling the box around its
    // letters.
    Sketch()
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_image = CreateBitmap(kIconSize, kIconSize, 1, 32, nullptr);
        m_old = SelectObject(m_dc, m_image);
        RECT all{0, 0, kIconSize, kIconSize};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetBkMode(m_dc, TRANSPARENT);
    }
    // The bitmap is taken out of the DC before it is deleted, since GDI does not delete a selected
    // one properly. Pens and brushes are released in Finish, not here, so a sketch has to be
    // finished.
    ~Sketch()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_image);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }

    // The new brush is selected before the old one is deleted, so the deleted brush is never the
    // one in use. Pen follows the same order.
    void Brush(COLORREF c)
    {
        HBRUSH b = CreateSolidBrush(c);
        SelectObject(m_dc, b);
        if (m_brush)
            DeleteObject(m_brush);
        m_brush = b;
    }
    void Pen(COLORREF c, int width = 1)
    {
        HPEN p = CreatePen(PS_SOLID, width, c);
        SelectObject(m_dc, p);
        if (m_pen)
            DeleteObject(m_pen);
        m_pen = p;
    }
    void Polygon(std::initializer_list<POINT> pts) { ::Polygon(m_dc, pts.begin(), int(pts.size())); }
    void Line(int x0, int y0, int x1, int y1)
    {
        MoveToEx(m_dc, x0, y0, nullptr);
        LineTo(m_dc, x1, y1);
    }
    // The negative height asks for a character height rather than a cell height. With this
    // alignment x is the centre of the text and y its top.
    void Text(const char* s, COLORREF c, int height, int x, int y)
    {
        HFONT f = CreateFontA(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0x22, "Arial");
        HGDIOBJ old = SelectObject(m_dc, f);
        SetTextColor(m_dc, c);
        SetTextAlign(m_dc, TA_CENTER | TA_TOP);
        TextOutA(m_dc, x, y, s, int(std::strlen(s)));
        SelectObject(m_dc, old);
        DeleteObject(f);
    }

    // Black in the drawing is transparent unless marked opaque with Opaque().
    void Opaque(const RECT& r) { m_opaque.push_back(r); }

    HICON Finish(bool isIcon, POINT hotspot)
    {
        // Stock objects replace the sketch's own pen and brush in the DC, which frees those two to
        // be deleted.
        SelectObject(m_dc, GetStockObject(BLACK_PEN));
        SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
        if (m_pen)
            DeleteObject(m_pen);
        if (m_brush)
            DeleteObject(m_brush);
        m_pen = nullptr;
        m_brush = nullptr;
        auto icon = std::make_unique<IconObject>();
        icon->isIcon = isIcon;
        // Marked shared because the loader caches the result and hands the same handle to each
        // caller.
        icon->shared = true;
        icon->hotspot = hotspot;
        icon->width = icon->height = kIconSize;
        icon->image.Reset(kIconSize, kIconSize);
        icon->mask.Reset(kIconSize, kIconSize, 0xFFFFFF);
        BitmapObject* b = FindBitmap(m_image);
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                uint32_t p = b->surface.Get(x, y);
                bool opaque = p != 0;
                for (const RECT& r : m_opaque)
                    opaque |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                // An opaque pixel gets mask 0 and its colour, so drawing gives (target AND 0) XOR
                // colour, which is the colour. A transparent one gets a white mask and 0, which
                // leaves the target as it was.
                icon->image.Set(x, y, opaque ? p : 0);
                icon->mask.Set(x, y, opaque ? 0 : 0xFFFFFF);
            }
        return AddIcon(std::move(icon));
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_image = nullptr;
    HGDIOBJ m_old = nullptr;
    HPEN m_pen = nullptr;
    HBRUSH m_brush = nullptr;
    std::vector<RECT> m_opaque;
};

// The drawing's colours: pure black would read as transparent, so "black" is a near black.
constexpr COLORREF kInk = RGB(1, 1, 1);

HICON StandardIcon(WORD id)
{
    Sketch s;
    switch (id) {
    case 32513: // hand: a red disc with a white cross
        s.Pen(kInk);
        s.Brush(RGB(255, 0, 0));
        Ellipse(s.Dc(), 2, 2, 30, 30);
        // The disc is outlined before the pen changes, so only the cross gets the wide white
        // stroke.
        s.Pen(RGB(255, 255, 255), 3);
        s.Line(10, 10, 22, 22);
        s.Line(22, 10, 10, 22);
        break;
    case 32514: // question: a blue disc with a white "?"
    case 32516: // asterisk: a blue disc with a white "i"
        s.Pen(kInk);
        s.Brush(RGB(0, 0, 255));
        Ellipse(s.Dc(), 2, 2, 30, 30);
        s.Text(id == 32514 ? "?" : "i", RGB(255, 255, 255), 20, 16, 5);
        break;
    case 32515: // exclamation: a yellow triangle with a "!"
        s.Pen(kInk);
        s.Brush(RGB(255, 255, 0));
        s.Polygon({{16, 2}, {30, 29}, {2, 29}});
        s.Text("!", kInk, 18, 16, 9);
        break;
    default: // application and logo: a small window
        s.Pen(kInk);
        s.Brush(RGB(255, 255, 255));
        Rectangle(s.Dc(), 2, 4, 30, 28);
        {
            // The right and bottom edges are exclusive, so the bar covers columns 3 to 28 and rows
            // 5 to 9, just inside the window's outline.
            RECT bar{3, 5, 29, 10};
            HBRUSH blue = CreateSolidBrush(RGB(0, 0, 128));
            FillRect(s.Dc(), &bar, blue);
            DeleteObject(blue);
        }
        break;
    }
    return s.Finish(true, POINT{kIconSize / 2, kIconSize / 2});
}

HICON StandardCursor(WORD id)
{
    Sketch s;
    // The hot spot is the centre unless a case moves it; the up arrow and the plain arrow put it
    // at their tips.
    POINT hot{16, 16};
    s.Pen(kInk);
    s.Brush(RGB(255, 255, 255));
    switch (id) {
    case 32513: // I-beam
        s.Pen(kInk, 1);
        // LineTo leaves out its end point, so this bar covers columns 13 to 19, three on each side
        // of the stem at 16.
        s.Line(13, 6, 20, 6);
        s.Line(16, 6, 16, 26);
        s.Line(13, 26, 20, 26);
        break;
    case 32514: // wait: an hourglass
    case 32650:
        s.Polygon({{8, 2}, {24, 2}, {24, 4}, {17, 16}, {24, 28}, {24, 30}, {8, 30}, {8, 28}, {15, 16}, {8, 4}});
        break;
    case 32515: // cross
        s.Line(16, 4, 16, 29);
        s.Line(4, 16, 29, 16);
        break;
    case 32516: // up arrow
        s.Polygon({{16, 1}, {24, 10}, {19, 10}, {19, 30}, {13, 30}, {13, 10}, {8, 10}});
        hot = POINT{16, 1};
        break;
    case 32640: // size, size-all
    case 32646:
        s.Polygon({{16, 2}, {20, 7}, {17, 7}, {17, 15}, {25, 15}, {25, 12}, {30, 16}, {25, 20}, {25, 17},
                   {17, 17}, {17, 25}, {20, 25}, {16, 30}, {12, 25}, {15, 25}, {15, 17}, {7, 17}, {7, 20},
                   {2, 16}, {7, 12}, {7, 15}, {15, 15}, {15, 7}, {12, 7}});
        break;
    case 32642: // NW-SE
        s.Polygon({{4, 4}, {12, 4}, {9, 7}, {25, 23}, {28, 20}, {28, 28}, {20, 28}, {23, 25}, {7, 9}, {4, 12}});
        break;
    case 32643: // NE-SW
        s.Polygon({{28, 4}, {28, 12}, {25, 9}, {9, 25}, {12, 28}, {4, 28}, {4, 20}, {7, 23}, {23, 7}, {20, 4}});
        break;
    case 32644: // W-E
        s.Polygon({{2, 16}, {8, 10}, {8, 14}, {24, 14}, {24, 10}, {30, 16}, {24, 22}, {24, 18}, {8, 18}, {8, 22}});
        break;
    case 32645: // N-S
        s.Polygon({{16, 2}, {22, 8}, {18, 8}, {18, 24}, {22, 24}, {16, 30}, {10, 24}, {14, 24}, {14, 8}, {10, 8}});
        break;
    case 32648: // no: a red ring with a bar
        s.Pen(RGB(255, 0, 0), 3);
        // An empty brush keeps the inside of the ring black and so transparent. It is selected
        // directly, not through Brush(), so the sketch still remembers its white brush and Finish
        // deletes it.
        SelectObject(s.Dc(), GetStockObject(NULL_BRUSH));
        Ellipse(s.Dc(), 4, 4, 28, 28);
        s.Line(8, 8, 24, 24);
        break;
    case 32641: // icon
        Rectangle(s.Dc(), 8, 8, 24, 24);
        break;
    default: // arrow (and the pointing hand)
        s.Polygon({{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}});
        hot = POINT{0, 0};
        break;
    }
    return s.Finish(false, hot);
}

std::map<std::pair<uintptr_t, std::string>, HICON>& Shared()
{
    static std::map<std::pair<uintptr_t, std::string>, HICON> shared;
    return shared;
}

// Numeric ids become "#" and the number, and names are upper-cased so that lookups ignore case.
// The id 5 and the string "#5" therefore share one entry.
std::string KeyOf(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    std::string s(name);
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

HICON LoadShared(HINSTANCE instance, LPCSTR name, bool isIcon)
{
    if (!name)
        return nullptr;
    // The low bit of the instance tells cursors from icons; without it, icon 5 and cursor 5 of one
    // module would share an entry. This relies on instance values being even.
    auto key = std::make_pair(reinterpret_cast<uintptr_t>(instance) | (isIcon ? 0 : 1), KeyOf(name));
    auto it = Shared().find(key);
    // The cached handle is looked up again, because its object may no longer be in the table. In
    // that case the icon is loaded anew and the entry overwritten.
    if (it != Shared().end() && FindIcon(it->second))
        return it->second;
    HICON icon = nullptr;
    // No instance means the standard shapes, which exist only under numeric ids.
    if (!instance) {
        if (!IS_INTRESOURCE(name))
            return nullptr;
        WORD id = WORD(reinterpret_cast<uintptr_t>(name));
        // Icon and cursor ids overlap, so the kind has to be tested as well: 32513 is the red disc
        // as an icon and the I-beam as a cursor.
        if (isIcon && id >= 32512 && id <= 32517)
            icon = StandardIcon(id);
        else if (!isIcon && ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32650)))
            icon = StandardCursor(id);
    } else {
        const ResourceEntry* e = FindResourceEntry(instance, isIcon ? ResourceKind::Icon : ResourceKind::Cursor, name);
        if (e && e->bytes)
            icon = CreateIconFromIcoBytes(e->bytes, e->size);
        // Icons made from bytes start out unshared, since other callers own theirs. One that goes
        // into the cache must survive a DestroyIcon by any of its users.
        if (IconObject* o = FindIcon(icon))
            o->shared = true;
    }
    // Failures are not cached, so a later call tries again.
    if (icon)
        Shared()[key] = icon;
    return icon;
}

Surface* CopyInto(HBITMAP bitmap, Surface& out)
{
    BitmapObject* b = FindBitmap(bitmap);
    if (!b)
        return nullptr;
    // A section's surface can lag behind its bits, so it is refreshed before being copied.
    b->Pull();
    out.Reset(b->surface.Width(), b->surface.Height());
    for (int y = 0; y < out.Height(); ++y)
        std::copy_n(b->surface.Row(y), out.Width(), out.Row(y));
    return &out;
}

// The new bitmap belongs to the caller, who has to delete it. A negative row count takes the full
// height of the surface.
HBITMAP BitmapFrom(const Surface& s, bool mono, int rowsFrom = 0, int rows = -1)
{
    if (rows < 0)
        rows = s.Height();
    HBITMAP h = NewBitmap(s.Width(), rows, mono);
    BitmapObject* b = FindBitmap(h);
    if (!b)
        return nullptr;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < s.Width(); ++x)
            b->surface.Set(x, y, s.Get(x, y + rowsFrom));
    return h;
}

// Icons from resources come at the system icon size, scaled from the nearest image as Win32 does.
void ScaleTo(IconObject& icon, int size)
{
    if (icon.width == size && icon.height == size)
        return;
    // The scaled pixels are collected in temporaries because the icon's own surfaces are still
    // being read, and are reset only afterwards.
    Surface mask(size, size), image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Picks source pixels by integer division: going from 48 to 32, column 10 reads 15 and
            // column 31 reads 46. The result stays below the source size, so no read runs over the
            // edge.
            int sx = x * icon.width / size, sy = y * icon.height / size;
            mask.Set(x, y, icon.mask.Get(sx, sy));
            image.Set(x, y, icon.image.Get(sx, sy));
        }
    icon.mask.Reset(size, size);
    icon.image.Reset(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            icon.mask.Set(x, y, mask.Get(x, y));
            icon.image.Set(x, y, image.Get(x, y));
        }
    // Has to come before the sizes are overwritten, as it divides by the old ones. A hot spot at
    // 24 of 48 moves to 16 of 32.
    icon.hotspot = POINT{icon.hotspot.x * size / icon.width, icon.hotspot.y * size / icon.height};
    icon.width = icon.height = size;
}

}  // namespace

HICON CreateIconFromIcoBytes(const uint8_t* data, size_t size)
{
    // The first six bytes are the file header. Checking them first also keeps size - 6 below from
    // wrapping.
    if (!data || size < 6)
        return nullptr;
    uint16_t type = Le16(data + 2), count = Le16(data + 4);
    // Type 1 is an icon and 2 a cursor. The directory of 16-byte entries must fit as well: three
    // images need at least 6 + 48 = 54 bytes.
    if (Le16(data) != 0 || (type != 1 && type != 2) || count == 0 || (size - 6) / 16 < count)
        return nullptr;
    // Prefer the 32x32 image, then the nearest size; among equals, the deepest colours.
    int best = -1;
    long bestScore = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + 16 * i;
        // The directory stores sides in one byte each, where 0 stands for 256.
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        uint32_t bytes = Le32(e + 8), offset = Le32(e + 12);
        // Written as a subtraction so that a large offset plus length cannot overflow; the first
        // test keeps the subtraction from wrapping. An entry that points outside the data is
        // skipped, and the others stay candidates.
        if (offset > size || bytes > size - offset)
            continue;
        // In a cursor's directory this field holds the hot spot, so no depth is known and 0 is
        // used.
        int bpp = type == 1 ? Le16(e + 6) : 0;
        // The lowest score wins. The factor 64 outweighs depths up to 32, so depth only decides
        // between equal sizes: 32x32 scores -8 at 8 bits and -32 at 32 bits, while 16x16 at 32
        // bits scores 32 * 64 - 32 = 2016. On a tie the earlier entry stays.
        long score = long(std::abs(w - kIconSize) + std::abs(h - kIconSize)) * 64 - bpp;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    if (best < 0)
        return nullptr;
    const uint8_t* e = data + 6 + 16 * best;
    auto icon = std::make_unique<IconObject>();
    icon->isIcon = type == 1;
    // The hot spot is in pixels of the chosen image; ScaleTo converts it together with the
    // picture.
    if (type == 2)
        icon->hotspot = POINT{Le16(e + 4), Le16(e + 6)};
    // If the chosen image cannot be read the call fails; it does not go on to the next best.
    if (!ReadIconImage(data + Le32(e + 12), Le32(e + 8), *icon))
        return nullptr;
    // An icon's hot spot is its centre, which is known only once ReadIconImage has set the size.
    if (type == 1)
        icon->hotspot = POINT{icon->width / 2, icon->height / 2};
    ScaleTo(*icon, kIconSize);
    return AddIcon(std::move(icon));
}

// Only forgets the handles; the icon objects themselves go when the object table is cleared.
void ResetIcons()
{
    Shared().clear();
}

}  // namespace win32

using namespace win32;

WINAPI_DECL HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    return LoadShared(instance, name, true);
}

WINAPI_DECL HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    return LoadShared(instance, name, false);
}

WINAPI_DECL HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return nullptr;
    const ResourceEntry* e = FindResourceEntry(instance, ResourceKind::Bitmap, name);
    if (!e || !e->bytes)
        return nullptr;
    const uint8_t* data = e->bytes;
    size_t size = e->size;
    DibFormat f;
    size_t bitsOffset = 0;
    // A .bmp file header has to be dealt with first, because the parser expects the data to start
    // at the information header.
    if (!StripBmpFileHeader(data, size) || !ParsePackedDib(data, size, f, bitsOffset))
        return nullptr;
    // A two-colour black and white picture becomes a monochrome bitmap; others take the screen's depth.
    bool mono = f.bpp == 1 && f.palette.size() == 2 && f.palette[0] == 0 && f.palette[1] == 0xFFFFFF;
    // A size that is not allowed gives a null handle, which the lookup below turns into a failed
    // load.
    HBITMAP h = NewBitmap(f.width, f.height, mono);
    BitmapObject* b = FindBitmap(h);
    if (!b)
        return nullptr;
    DecodeDib(f, data + bitsOffset, b->surface);
    return h;
}

// The pixels are copied, so the caller keeps its bitmaps and may delete them afterwards. The mask
// is required, the colour bitmap optional.
WINAPI_DECL HICON CreateIconIndirect(PICONINFO info)
{
    if (!info)
        return nullptr;
    Surface mask, image;
    if (!CopyInto(info->hbmMask, mask))
        return nullptr;
    auto icon = std::make_unique<IconObject>();
    icon->isIcon = info->fIcon != 0;
    icon->hotspot = info->fIcon ? POINT{0, 0} : POINT{LONG(info->xHotspot), LONG(info->yHotspot)};
    if (info->hbmColor) {
        if (!CopyInto(info->hbmColor, image))
            return nullptr;
        // Bitmaps of different sizes are cut to the area they share, which keeps the reads below
        // inside both.
        icon->width = std::min(mask.Width(), image.Width());
        icon->height = std::min(mask.Height(), image.Height());
    } else {
        // A monochrome icon: the mask bitmap holds the AND rows, then the XOR rows.
        icon->width = mask.Width();
        // A 32x64 mask gives a 32x32 icon whose XOR rows start at row 32. A mask one row high
        // leaves no icon and is refused.
        icon->height = mask.Height() / 2;
        if (icon->height == 0)
            return nullptr;
    }
    icon->mask.Reset(icon->width, icon->height);
    icon->image.Reset(icon->width, icon->height);
    for (int y = 0; y < icon->height; ++y)
        for (int x = 0; x < icon->width; ++x) {
            icon->mask.Set(x, y, mask.Get(x, y));
            icon->image.Set(x, y, info->hbmColor ? image.Get(x, y) : mask.Get(x, y + icon->height));
        }
    if (info->fIcon)
        icon->hotspot = POINT{icon->width / 2, icon->height / 2};
    return AddIcon(std::move(icon));
}

WINAPI_DECL BOOL GetIconInfo(HICON handle, PICONINFO info)
{
    IconObject* icon = FindIcon(handle);
    if (!icon || !info)
        return FALSE;
    info->fIcon = icon->isIcon;
    info->xHotspot = DWORD(icon->hotspot.x);
    info->yHotspot = DWORD(icon->hotspot.y);
    // Each call makes two new bitmaps, which the caller has to delete. A colour bitmap is handed
    // out for monochrome icons too.
    info->hbmMask = BitmapFrom(icon->mask, true);
    info->hbmColor = BitmapFrom(icon->image, false);
    return info->hbmMask && info->hbmColor;
}

WINAPI_DECL BOOL DestroyIcon(HICON handle)
{
    IconObject* icon = FindIcon(handle);
    if (!icon)
        return FALSE;
    // Shared icons belong to the resource cache and outlive their users.
    if (!icon->shared)
        Objects().Remove(reinterpret_cast<uintptr_t>(handle));
    // A shared icon also reports success, although its handle stays valid.
    return TRUE;
}

WINAPI_DECL BOOL DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(cursor);
}

WINAPI_DECL HICON CopyIcon(HICON handle)
{
    IconObject* icon = FindIcon(handle);
    if (!icon)
        return nullptr;
    // The copy keeps the default shared = false, so it can be destroyed even when the original is
    // a cached icon.
    auto copy = std::make_unique<IconObject>();
    copy->isIcon = icon->isIcon;
    copy->hotspot = icon->hotspot;
    copy->width = icon->width;
    copy->height = icon->height;
    copy->mask.Reset(icon->width, icon->height);
    copy->image.Reset(icon->width, icon->height);
    for (int y = 0; y < icon->height; ++y) {
        std::copy_n(icon->mask.Row(y), icon->width, copy->mask.Row(y));
        std::copy_n(icon->image.Row(y), icon->width, copy->image.Row(y));
    }
    return AddIcon(std::move(copy));
}

WINAPI_DECL BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height, UINT step,
                            HBRUSH flickerFree, UINT flags)
{
    (void)step;
    (void)flickerFree;
    IconObject* icon = FindIcon(handle);
    Canvas canvas(hdc);
    if (!icon || !canvas)
        return FALSE;
    // A zero side means the standard 32 pixels with DI_DEFAULTSIZE, otherwise the icon's own size.
    // The two sides are decided separately.
    if (width == 0)
        width = (flags & DI_DEFAULTSIZE) ? kIconSize : icon->width;
    if (height == 0)
        height = (flags & DI_DEFAULTSIZE) ? kIconSize : icon->height;
    // With neither DI_MASK nor DI_IMAGE given, both are drawn.
    if (!(flags & DI_NORMAL))
        flags |= DI_NORMAL;
    POINT a = canvas.ToSurface(x, y);
    // The far corner is mapped rather than the size, so the DC's scaling applies to the icon. The
    // sum is taken in 64 bits and clamped, as x + width could overflow an int.
    POINT b = canvas.ToSurface(ClampCoordinate(int64_t(x) + width), ClampCoordinate(int64_t(y) + height));
    // The masks are black and white already: no colour conversion on the way.
    BlitSource mask{&icon->mask, false, 0xFFFFFF};
    BlitSource image{&icon->image, false, 0xFFFFFF};
    bool both = (flags & DI_NORMAL) == DI_NORMAL;
    // The mask goes first: its AND blackens the opaque pixels, and the XOR then puts the image's
    // colours there. The other order would wipe out the image just drawn. When only one part is
    // asked for, it is copied as it is.
    if (flags & DI_MASK)
        BlitToCanvas(canvas, a.x, a.y, b.x - a.x, b.y - a.y, &mask, 0, 0, icon->width, icon->height, both ? SRCAND : SRCCOPY);
    if (flags & DI_IMAGE)
        BlitToCanvas(canvas, a.x, a.y, b.x - a.x, b.y - a.y, &image, 0, 0, icon->width, icon->height,
                     both ? SRCINVERT : SRCCOPY);
    return TRUE;
}

WINAPI_DECL BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    // DrawIcon draws at the system icon size.
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
