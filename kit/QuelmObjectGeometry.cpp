// The object's areas, its paint window and the conversions between object, client
// and screen coordinates; plus the property placeholders of a plain object.
#include <cstring>

#include "kit/QuelmContainer.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmResourceMgr.h"

namespace {

// Places an object that has no visible row far below any real row.
constexpr LONG kOutOfSight = 32767;

// The first ancestor with a window of its own, or null.
QuelmContainer* WindowedAncestor(QuelmContainer* container)
{
    while (container && !container->hwndGetObject())
        container = container->pGetParentContainer();
    return container;
}

// Adds the image-area origins of the windowless containers from `container` upwards.
void AddWindowlessOrigins(QuelmContainer* container, POINT* p)
{
    // Stops at the first container with a window, because its client area is where the coordinates
    // start. Through windowless containers at (10, 20) and (5, 5), the point (1, 1) becomes (16,
    // 26).
    while (container && !container->hwndGetObject()) {
        const RECT* area = container->rcGetImageArea();
        p->x += area->left;
        p->y += area->top;
        container = container->pGetParentContainer();
    }
}

}  // namespace

// Null when neither the object nor any ancestor has a window, so callers test the result before
// drawing or converting.
HWND QuelmObject::hwndGetPaintWindow()
{
    if (HWND own = hwndGetObject())
        return own;
    QuelmContainer* ancestor = WindowedAncestor(pGetParentContainer());
    return ancestor ? ancestor->hwndGetObject() : nullptr;
}

// Unlike hwndGetPaintWindow, this passes over the object's own window and starts at the parent
// container. Only an object without a parent container asks Windows for the parent of its own
// window.
HWND QuelmObject::hwndGetParent()
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent) {
        HWND own = hwndGetObject();
        return own ? GetParent(own) : nullptr;
    }
    QuelmContainer* ancestor = WindowedAncestor(parent);
    return ancestor ? ancestor->hwndGetObject() : nullptr;
}

// Stores nothing: the object area is worked out from the image and title areas on each request.
RECT* QuelmObject::rcSetObjectArea(RECT* area) { return area; }

RECT* QuelmObject::rcGetObjectArea()
{
    // One rectangle for every object: callers copy it before they ask again.
    static RECT shared;
    RECT image = *rcGetImageArea();
    RECT title = *rcGetTitleArea();
    // UnionRect ignores an empty rectangle, so an object without a title gets just its image area.
    // An image of {0, 0, 20, 20} and a title of {20, 0, 120, 20} give {0, 0, 120, 20}.
    UnionRect(&shared, &image, &title);
    return &shared;
}

// Null leaves the stored area alone and just returns it. For a child in a row layout the value set
// here lasts only until the next rcGetImageArea, which computes it afresh.
RECT* QuelmObject::rcSetImageArea(RECT* area)
{
    if (area)
        m_rcImageArea = *area;
    return &m_rcImageArea;
}

namespace {

// The image and title areas of a child of a row-layout container, from its row.
void RowAreas(QuelmObject* object, QuelmContainer* parent, RECT* image, RECT* title)
{
    // Rows count from 1, and 0 or less means the object has no row in the view. It then gets areas
    // of no size, far out of sight.
    const int row = parent->nGetChildViewPortIndex(object);
    if (row <= 0) {
        *image = *title = RECT{0, kOutOfSight, 0, kOutOfSight};
        return;
    }
    QuelmResourceMgr* resources = parent->pGetQuelmResourceMgr();
    // The fallback widths of 40 and 20 keep the layout usable without a resource manager.
    const int large = resources ? resources->nGetLargeIconWidth() : 40;
    const int small = resources ? resources->nGetSmallIconWidth() : 20;
    const int height = parent->nGetCellHeight();
    // Row 3 with a cell height of 20 runs from 40 to 60.
    const int top = (row - 1) * height;
    const int bottom = row * height;
    *image = RECT{parent->nGetLeftMargin(), top, parent->nGetShowIcons() == 2 ? large : small, bottom};
    *title = RECT{small + parent->nGetLeftMargin(), top, parent->nGetHscrollMax() + parent->nGetClientWidth(), bottom};
    // The top margin shows only while the parent is scrolled to the very top. With a margin of 4,
    // row 3 then runs from 44 to 64.
    if (parent->nGetVscrollPos() == 0) {
        const int margin = parent->nGetTopMargin();
        image->top += margin;
        image->bottom += margin;
        title->top += margin;
        title->bottom += margin;
    }
}

// The parent when it lays the object out in rows; containers keep their stored areas.
QuelmContainer* RowLayoutParent(QuelmObject* object)
{
    QuelmContainer* parent = object->pGetParentContainer();
    // All three conditions send the caller back to the stored area: no parent, a parent without
    // row layout, or an object that is itself a container.
    if (!parent || !(parent->nGetStyle() & QUELM_STYLE_ROWS) || QkAsContainer(object))
        return nullptr;
    return parent;
}

}  // namespace

// In a row layout the area is recomputed on each call, since scrolling changes the row. The
// pointer leads to the member itself, so a caller that needs the old values must copy them first.
RECT* QuelmObject::rcGetImageArea()
{
    if (QuelmContainer* parent = RowLayoutParent(this)) {
        RECT title;
        RowAreas(this, parent, &m_rcImageArea, &title);
    }
    return &m_rcImageArea;
}

RECT* QuelmObject::rcGetTitleArea()
{
    if (QuelmContainer* parent = RowLayoutParent(this)) {
        RECT image;
        RowAreas(this, parent, &image, &m_rcTitleArea);
    }
    return &m_rcTitleArea;
}

namespace {

// The client area of a live window of the object's own, else its image area.
RECT ClientExtent(HWND own, const RECT& imageArea)
{
    RECT client{};
    // The IsWindow test covers a handle whose window has already been destroyed. The caller then
    // gets the image area instead of an empty rectangle.
    if (own && IsWindow(own)) {
        GetClientRect(own, &client);
        return client;
    }
    return imageArea;
}

}  // namespace

int QuelmObject::nGetClientWidth()
{
    // Reads the stored image area directly and doesn't recompute it as rcGetImageArea would.
    const RECT extent = ClientExtent(hwndGetObject(), m_rcImageArea);
    return extent.right - extent.left;
}

int QuelmObject::nGetClientHeight()
{
    const RECT extent = ClientExtent(hwndGetObject(), m_rcImageArea);
    return extent.bottom - extent.top;
}

void QuelmObject::ObjectToClient(POINT* p)
{
    QuelmContainer* parent = pGetParentContainer();
    // If the parent has its own window, object coordinates already are client coordinates and the
    // point stays unchanged.
    if (!p || !parent || parent->hwndGetObject())
        return;
    AddWindowlessOrigins(parent, p);
}

void QuelmObject::ObjectToScreen(POINT* p)
{
    if (!p)
        return;
    QuelmContainer* parent = pGetParentContainer();
    if (!parent) {
        // Without a parent, the object's own window is the only reference. With no window either,
        // the point stays as it was.
        if (HWND own = hwndGetObject())
            ClientToScreen(own, p);
        return;
    }
    // The order matters: the windowless origins bring the point into the client area of the
    // windowed ancestor, and only then can ClientToScreen be applied to that ancestor's window.
    AddWindowlessOrigins(parent, p);
    if (QuelmContainer* ancestor = WindowedAncestor(parent))
        ClientToScreen(ancestor->hwndGetObject(), p);
}

void QuelmObject::ClientToObject(POINT* p)
{
    if (!p)
        return;
    // The conversion only adds an offset, so mapping (0, 0) yields that offset and subtracting it
    // reverses the step. If the origin maps to (30, 50), client point (35, 60) becomes (5, 10).
    POINT origin{0, 0};
    ObjectToClient(&origin);
    p->x -= origin.x;
    p->y -= origin.y;
}

void QuelmObject::ScreenToObject(POINT* p)
{
    if (!p)
        return;
    // Same method as ClientToObject, with the origin's screen position as the offset.
    POINT origin{0, 0};
    ObjectToScreen(&origin);
    p->x -= origin.x;
    p->y -= origin.y;
}

namespace {

// Shared by the four RECT overloads, whose lambdas pass POINT pointers and so reach the point
// versions, not themselves. A null rectangle returns before any conversion.
template <typename Convert>
void ConvertCorners(RECT* r, Convert convert)
{
    if (!r)
        return;
    POINT topLeft{r->left, r->top};
    POINT bottomRight{r->right, r->bottom};
    convert(&topLeft);
    convert(&bottomRight);
    *r = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace

void QuelmObject::ObjectToClient(RECT* r)
{
    ConvertCorners(r, [this](POINT* p) { ObjectToClient(p); });
}

void QuelmObject::ObjectToScreen(RECT* r)
{
    ConvertCorners(r, [this](POINT* p) { ObjectToScreen(p); });
}

void QuelmObject::ClientToObject(RECT* r)
{
    ConvertCorners(r, [this](POINT* p) { ClientToObject(p); });
}

void QuelmObject::ScreenToObject(RECT* r)
{
    ConvertCorners(r, [this](POINT* p) { ScreenToObject(p); });
}

int QuelmObject::IsObjectInViewPort()
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent)
        return 0;
    // Compares the bottom of the object's row with the client height, so a partly hidden row
    // counts as outside. With cells of 20, row 5 ends at 100 and fits a height of 110, but row 6
    // ends at 120 and doesn't.
    return parent->nGetCellHeight() * parent->nGetChildViewPortIndex(this) <= parent->nGetClientHeight() ? 1 : 0;
}

int QuelmObject::IsImageFormatSupported(char* name)
{
    if (!name)
        return 0;
    // The search is case-sensitive, so both spellings are listed. A mixed one such as ".Bmp" is
    // not recognised.
    static constexpr const char* kExtensions[] = {".BMP", ".bmp", ".RAS", ".ras", ".GIF", ".gif",
                                                  ".RGB", ".rgb", ".PNG", ".png", ".JPG", ".jpg"};
    for (const char* extension : kExtensions) {
        if (std::strstr(name, extension))
            return 1;
    }
    return 0;
}

// A plain object describes no properties.
int QuelmObject::nEnumerateNextGroupProperty(unsigned int) { return 0; }
// The string getters here hand back the caller's buffer untouched, so it must hold a valid string
// before the call.
char* QuelmObject::szGetGroupPropertyName(unsigned int, char* buffer) { return buffer; }
int QuelmObject::nEnumerateNextItemProperty(unsigned int, unsigned int&, char*) { return 0; }
char* QuelmObject::szGetItemPropertyName(unsigned int, char* buffer) { return buffer; }
UINT QuelmObject::uGetPropertyDataType(unsigned int) { return 0; }
int QuelmObject::nEnumerateNextItemEnumProperty(unsigned int, unsigned int&) { return 0; }
char* QuelmObject::szGetItemEnumPropertyName(unsigned int, unsigned int, char* buffer) { return buffer; }
int QuelmObject::nGetEnumMultipleSelection(unsigned int) { return 0; }
ULONG QuelmObject::ulGetItemEnumPropertyMessage(unsigned int, unsigned int) { return 0; }
ULONG QuelmObject::ulGetItemEnumValueFromPropertyMessage(unsigned int) { return 0; }
char* QuelmObject::szGetItemStringValueFromPropertyMessage(unsigned int, char* buffer) { return buffer; }
void QuelmObject::HandlePropertyChange(unsigned int, ULONG, char*) {}

void QuelmObject::GetPersistantData() {}
void QuelmObject::SetPersistantData() {}
