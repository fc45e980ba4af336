// The children a container shows in its viewport: the cached first one, the last one,
// rows and places in the list, the row update after an insertion, and the search for
// a child by its text.
#include <cstring>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmVocabulary.h"

namespace {

constexpr int kTextSize = 1024;
constexpr size_t kLongestPattern = 255;

// Gives null when the list ends before the steps are used up, so callers choose their own
// fallback. Zero steps returns the start itself.
QuelmObject* AfterSteps(QuelmObject* from, int steps)
{
    for (int i = 0; i < steps && from; ++i)
        from = from->pGetNextSibling();
    return from;
}

std::string Upper(std::string text)
{
    CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

}  // namespace

void QuelmContainer::nSetVscrollPos(int position)
{
    // Row positions are kept by the row scrolling itself.
    if (!(m_uStyle & QUELM_STYLE_ROWS))
        m_vscrollPos = position;
}

// m_vscrollPos counts rows in the row style and pixels otherwise. At 0 the cache is reset to the
// first child; elsewhere a cached object is reused, and only pixel-scrolled list and tree views
// correct it.
QuelmObject* QuelmContainer::pGetFirstObjectInViewPort()
{
    if (m_vscrollPos == 0)
        return m_firstInViewPort = pGetFirstChild();
    if (m_firstInViewPort) {
        // A list scrolled back up by pixels shows rows above the cached one: step back
        // to the first that still reaches into the viewport.
        if (!(m_uStyle & QUELM_STYLE_ROWS) && (m_viewType == QK_VIEW_LIST || m_viewType == QK_VIEW_TREE)) {
            // Hidden siblings are passed over without ending the walk. At position 40, a shown
            // sibling with its bottom at 60 becomes the first one, and the next, with its bottom
            // at 40, ends the search.
            for (QuelmObject* previous = m_firstInViewPort->pGetPreviousSibling(); previous;
                 previous = previous->pGetPreviousSibling()) {
                if (previous->nGetState() & QUELM_STATE_NOTSHOWN)
                    continue;
                if (previous->rcGetObjectArea()->bottom <= m_vscrollPos)
                    break;
                m_firstInViewPort = previous;
            }
        }
        return m_firstInViewPort;
    }
    QuelmObject* first = pGetFirstChild();
    if (!first || !(m_uStyle & QUELM_STYLE_ROWS))
        return m_firstInViewPort = first;
    // Position 3 leads to the fourth child; a position past the end falls back to the first.
    QuelmObject* object = AfterSteps(first, m_vscrollPos);
    return m_firstInViewPort = object ? object : first;
}

QuelmObject* QuelmContainer::pGetLastObjectInViewPort()
{
    QuelmObject* first = pGetFirstObjectInViewPort();
    if (!first)
        return nullptr;
    const int width = nGetClientWidth();
    const int height = nGetClientHeight();
    const int reserve = width < m_hscrollMax ? GetSystemMetrics(SM_CXHSCROLL) : 0;
    if (m_uStyle & QUELM_STYLE_ROWS) {
        int rows = 0;
        // rows holds steps from the first row, not a count. With cells of 20, a height of 110
        // leaves 10, so five steps reach the half-shown sixth row; a height of 105 leaves 5, so
        // four steps stop at the fifth.
        if (m_cellHeight > 0) {
            rows = (height - reserve) / m_cellHeight;
            // A row counts when at least half of it shows.
            if ((height - reserve) % m_cellHeight < m_cellHeight / 2)
                --rows;
        }
        QuelmObject* last = AfterSteps(first, rows);
        return last ? last : pGetLastChild();
    }
    // A title may hang a third of a cell below the lower edge: position 100, height 200 and cells
    // of 30 give 310, so a title ending at 311 stops the walk. The first object is not tested and
    // is the least that is returned.
    const int line = m_vscrollPos + m_cellHeight / 3 + height;
    QuelmObject* last = first;
    for (QuelmObject* object = first->pGetNextSibling(); object; object = object->pGetNextSibling()) {
        if (object->rcGetTitleArea()->bottom > line)
            break;
        last = object;
    }
    return last;
}

// Places count from 1. Zero means the child is not in view, or that the container has no rows to
// count.
int QuelmContainer::nGetChildViewPortIndex(QuelmObject* child)
{
    if (!child || !(m_uStyle & QUELM_STYLE_ROWS) || m_cellHeight <= 0)
        return 0;
    // The last, partly visible row is counted too.
    const int rows = nGetClientHeight() / m_cellHeight + 1;
    QuelmObject* object = pGetFirstObjectInViewPort();
    for (int k = 1; k <= rows && object; ++k, object = object->pGetNextSibling()) {
        if (object == child)
            return k;
    }
    return 0;
}

int QuelmContainer::nGetChildIndex(QuelmObject* child)
{
    int index = 1;
    for (QuelmObject* object = pGetFirstChild(); object; object = object->pGetNextSibling(), ++index) {
        if (object == child)
            return index;
    }
    return 0;
}

int QuelmContainer::UpdateViewPortList(QuelmObject* child, int index)
{
    if (!(m_uStyle & QUELM_STYLE_ROWS) || (!child && index <= 0) || !m_hwndObject)
        return 0;
    // Without a child the index names it: the child at that place, else the last one.
    if (!child) {
        child = AfterSteps(pGetFirstChild(), index - 1);
        if (!child)
            child = pGetLastChild();
        if (!child)
            return 0;
    }
    if (index == 0) {
        index = nGetChildIndex(child);
        if (index == 0)
            index = m_totalObjects;
    }
    RECT client{};
    GetClientRect(m_hwndObject, &client);
    // Copied by value before ArrangeChildren runs, so the scrolling below works from the area as
    // it stood before that call.
    const RECT inserted = *child->rcGetImageArea();

    ArrangeChildren(0, 0, 0, 0);
    for (QuelmObject* end : {m_highestSelected, m_lowestSelected}) {
        if (end && end->nGetGroupOrder() >= index)
            end->nSetGroupOrder(end->nGetGroupOrder() + 1);
    }

    if (nGetChildViewPortIndex(child) != 0) {
        const int fit = m_cellHeight > 0 ? nGetClientHeight() / m_cellHeight : 0;
        // A new first child in a list too long for the window, say six objects where five fit, is
        // handled by a full repaint and one line of scrolling instead of moving pixels.
        if (child == pGetFirstChild() && fit < m_totalObjects) {
            ArrangeChildren(0, 0, 0, 0);
            InvalidateObjectWindow(nullptr, 1);
            uSetContainerPaintMode(QK_PAINT_FULL);
            SendMessageA(m_hwndObject, WM_VSCROLL, SB_LINEDOWN, 0);
        } else {
            RECT below{client.left, inserted.top, client.right, client.bottom};
            // The same rectangle limits both what moves and what is drawn, so rows above the
            // insertion stay put. The strip this opens is then invalidated for the new row.
            ScrollWindow(m_hwndObject, 0, m_cellHeight, &below, &below);
            RECT band{client.left, inserted.top, client.right, inserted.bottom};
            InvalidateRect(m_hwndObject, &band, TRUE);
        }
    } else if (nGetChildIndex(child) < m_vscrollPos + 1) {
        // Inserted above the viewport: the same rows stay in view, one further down the list.
        ++m_vscrollPos;
        // With position 3 and the child inserted second, the old fourth row is now the fifth, so
        // position 4 keeps it on top. SetScrollPos moves only the scroll box and leaves the
        // contents alone.
        SetScrollPos(m_hwndObject, SB_VERT, m_vscrollPos, TRUE);
    }
    return 1;
}

QuelmObject* QuelmContainer::FindStringInChild(const char* text, unsigned int, int direction, int caseSensitive,
                                               unsigned int field)
{
    // The search begins beside the current object and wraps round the ends until it is back at the
    // start, which is itself never compared. An only child therefore gives null, and an empty text
    // matches the first neighbour reached.
    QuelmObject* start = m_currentObject ? m_currentObject : pGetFirstChild();
    if (!text || std::strlen(text) > kLongestPattern || !start)
        return nullptr;
    const std::string pattern = caseSensitive ? std::string(text) : Upper(text);
    const bool forward = direction == 1;
    auto step = [&](QuelmObject* object) {
        QuelmObject* next = forward ? object->pGetNextSibling() : object->pGetPreviousSibling();
        return next ? next : (forward ? pGetFirstChild() : pGetLastChild());
    };
    for (QuelmObject* object = step(start); object && object != start; object = step(object)) {
        char buffer[kTextSize] = {};
        if (field == 1)
            object->GetTitle(buffer);
        else if (field == 2)
            object->GetFile(buffer);
        else if (field == 4)
            object->GetParams(buffer);
        else
            continue;
        const std::string found = caseSensitive ? std::string(buffer) : Upper(buffer);
        if (found.find(pattern) != std::string::npos)
            return object;
    }
    return nullptr;
}
