// Sorting a container's children: a quicksort on the sibling list itself, which
// relinks the objects where they are.
#include "kit/QuelmContainer.h"
#include "kit/QuelmVocabulary.h"

#include <cstring>
#include <string>

namespace {


// a and b are different children of one parent, a earlier in the list.
void SwapSiblings(QuelmObject* a, QuelmObject* b)
{
    // All four neighbours are read before any link is changed, since the steps below overwrite
    // them.
    QuelmContainer* parent = a->pGetParentContainer();
    QuelmObject* aPrevious = a->pGetPreviousSibling();
    QuelmObject* aNext = a->pGetNextSibling();
    QuelmObject* bPrevious = b->pGetPreviousSibling();
    QuelmObject* bNext = b->pGetNextSibling();
    // For neighbours the general branch would link b to itself, because aNext is b. Here P a b N
    // becomes P b a N.
    if (aNext == b) {
        b->pSetPreviousSibling(aPrevious);
        b->pSetNextSibling(a);
        a->pSetPreviousSibling(b);
        a->pSetNextSibling(bNext);
    } else {
        b->pSetPreviousSibling(aPrevious);
        b->pSetNextSibling(aNext);
        aNext->pSetPreviousSibling(b);
        bPrevious->pSetNextSibling(a);
        a->pSetPreviousSibling(bPrevious);
        a->pSetNextSibling(bNext);
    }
    if (aPrevious)
        aPrevious->pSetNextSibling(b);
    if (bNext)
        bNext->pSetPreviousSibling(a);
    // As a comes earlier, only a can have been the first child and only b the last, so two tests
    // are enough.
    if (parent) {
        if (parent->pGetFirstChild() == a)
            parent->pSetFirstChild(b);
        if (parent->pGetLastChild() == b)
            parent->pSetLastChild(a);
    }
}

// The run of siblings from low to high. Positions are counted from low so that no scan
// leaves the run, whatever the compare function answers.
void QsortRange(QuelmObject* low, QuelmObject* high, QuelmSortCompare compare)
{
    for (;;) {
        if (low == high)
            return;
        int n = 1;
        for (QuelmObject* o = low; o != high && o->pGetNextSibling(); o = o->pGetNextSibling())
            ++n;
        QuelmObject* pivot = low;
        // The pivot is the middle object, index 2 for runs of 4 or 5. It is remembered as an
        // object, not as a place, so it stays the same when a swap moves it.
        for (int i = 0; i < n / 2; ++i)
            pivot = pivot->pGetNextSibling();

        QuelmObject* left = low;
        QuelmObject* right = high;
        // li and ri are the positions of left and right. The links alone would not tell which of
        // the two comes first.
        int li = 0;
        int ri = n - 1;
        bool crossed = false;
        for (;;) {
            // Equal objects stop both scans and are swapped, so the sort does not keep their
            // order: two children with equal titles change places. The bound on li ends the scan
            // when the compare function keeps answering yes.
            while (li < n - 1 && compare(left, pivot)) {
                if (li == ri)
                    crossed = true;
                left = left->pGetNextSibling();
                ++li;
            }
            if (li == ri)
                crossed = true;
            while (ri > 0 && compare(pivot, right)) {
                if (ri == li)
                    crossed = true;
                right = right->pGetPreviousSibling();
                --ri;
            }
            if (crossed && ri != li)
                break;
            if (ri == li) {
                crossed = true;
            } else if (li < ri) {
                // low and high name the ends of the run by object. When a swap moves an end object
                // away, the name has to pass to the one taking its place, or the next pass would
                // start or stop in the wrong spot.
                if (low == left)
                    low = right;
                if (high == right)
                    high = left;
                if (ri == li + 1)
                    crossed = true;
                SwapSiblings(left, right);
                // The swap moved the objects, so the names are exchanged to make left the object
                // at li and right the one at ri again.
                QuelmObject* earlier = right;
                right = left;
                left = earlier;
            }
            // Step on; at the ends of the run the names stay put and the scan is over.
            if (li < n - 1) {
                left = left->pGetNextSibling();
            } else {
                crossed = true;
            }
            // The counters move even when the pointers stay, so li can reach n and ri can reach
            // -1. The tests after the loop rely on that.
            ++li;
            if (ri > 0) {
                right = right->pGetPreviousSibling();
            } else {
                crossed = true;
            }
            --ri;
            if (ri == li)
                crossed = true;
            if (crossed && ri != li)
                break;
        }
        if (ri > 0)
            QsortRange(low, right, compare);
        // A part with a single object is finished. The part on the right is handled by going round
        // the loop, so only the parts on the left use the stack.
        if (li < n - 1 && li > 0) {
            low = left;
            continue;
        }
        return;
    }
}

// Only A to Z are folded, and bytes compare as unsigned, so those from 0x80 up come after all
// ASCII. When one text begins the other, the shorter goes first: "Note" before "notes".
int FoldedCompare(const std::string& a, const std::string& b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string Title(QuelmObject* object)
{
    char buffer[1024];
    object->GetTitle(buffer);
    return buffer;
}

std::string File(QuelmObject* object)
{
    char buffer[1024];
    object->GetFile(buffer);
    return buffer;
}

// From the last dot after the last path separator, the dot included; "" without one.
std::string Extension(const std::string& file)
{
    const size_t separator = file.find_last_of("\\/");
    const size_t dot = file.rfind('.');
    // In "c:\a.b\read" the last dot belongs to a folder, so there is no extension; "a.tar.gz"
    // gives ".gz".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return "";
    return file.substr(dot);
}

bool IsFolder(QuelmObject* object)
{
    return QkIsSortFolderClass(object->nGetClassID());
}

// Nonzero means that the first object goes before the second. The first one's parent supplies the
// sort type and view type for both.
int SortCompare(void* first, void* second)
{
    auto* a = static_cast<QuelmObject*>(first);
    auto* b = static_cast<QuelmObject*>(second);
    QuelmContainer* parent = a->pGetParentContainer();
    const int sortType = parent ? parent->nGetSortType() : 0;
    const int viewType = parent ? parent->nGetViewType() : 0;
    switch (sortType) {
    case QK_SORT_TITLE:
        // Two folders of different classes are ordered by class ID, the higher one first, and
        // their titles are not compared.
        if ((viewType == QK_VIEW_ICONS || viewType == QK_VIEW_LIST || viewType == QK_VIEW_TREE) && IsFolder(a) && IsFolder(b) &&
            a->nGetClassID() != b->nGetClassID())
            return a->nGetClassID() > b->nGetClassID();
        return FoldedCompare(Title(a), Title(b)) < 0;
    case QK_SORT_FILE:
        return FoldedCompare(File(a), File(b)) < 0;
    case QK_SORT_DATE:
        // Dates and sizes run downwards, the greater value first, unlike the other keys.
        return a->uGetDate() > b->uGetDate();
    case QK_SORT_SIZE:
        return static_cast<int32_t>(a->lGetSize()) > static_cast<int32_t>(b->lGetSize());
    case QK_SORT_EXTENSION: {
        const std::string fa = File(a);
        const std::string fb = File(b);
        const int byExtension = FoldedCompare(Extension(fa), Extension(fb));
        if (byExtension != 0)
            return byExtension < 0;
        return FoldedCompare(fa, fb) < 0;
    }
    case QK_SORT_POSITION: {
        // Top to bottom, then left to right.
        POINT pa{0, 0};
        POINT pb{0, 0};
        a->GetStartingPosition(&pa);
        b->GetStartingPosition(&pb);
        return pa.y < pb.y || (pa.y == pb.y && pa.x < pb.x);
    }
    case QK_SORT_GROUP:
        if (a->nGetGroupID() != b->nGetGroupID())
            return a->nGetGroupID() < b->nGetGroupID();
        return a->nGetGroupOrder() < b->nGetGroupOrder();
    default:
        return 1;
    }
}

}  // namespace

// Sorts from the given object to the end of its list; siblings before it stay where they are.
// Afterwards it may no longer head that run.
void Qsort(QuelmObject* first, QuelmSortCompare compare)
{
    if (!first || !compare)
        return;
    QuelmObject* last = first;
    while (last->pGetNextSibling())
        last = last->pGetNextSibling();
    if (last != first)
        QsortRange(first, last, compare);
}

void QuelmContainer::SortChildren(int)
{
    if (nGetTotalObjects() < 2)
        return;
    const int sortType = nGetSortType();
    if (sortType < QK_SORT_TITLE || sortType > QK_SORT_GROUP)
        return;
    QuelmObject* first = pGetFirstChild();
    if (!first)
        return;
    Qsort(first, SortCompare);
    // The sort moves objects, not pointers, so first can now stand anywhere in the list, and the
    // head is found by walking back from it.
    while (first->pGetPreviousSibling())
        first = first->pGetPreviousSibling();
    pSetFirstChild(first);
}
