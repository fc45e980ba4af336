/*
 * Maintains the doubly linked sibling lists that make up the object tree, together with each
 * parent's first child, last child and object count. A node's parent and previous-sibling fields
 * double as the request: they are set first, then AddToLinkedList reads them and does the linking.
 * Construction links the node and destruction unlinks it, so a node with a parent is counted there
 * for as long as it stays linked.
 */
#include "kit/QuelmLinkList.h"

#include "kit/QuelmContainer.h"

QuelmLinkList::QuelmLinkList(QuelmContainer* parent, QuelmLinkList* after)
    : m_pParentContainer(parent)
    , m_pPreviousSibling(after)
{
    AddToLinkedList(0);
}

QuelmLinkList::QuelmLinkList(QuelmLinkList*, QuelmContainer* parent, QuelmLinkList* after)
    : m_pParentContainer(parent)
    , m_pPreviousSibling(after)
{
    AddToLinkedList(0);
}

// Within this destructor virtual calls on the node reach the setters of this class, not the
// overrides of a derived one.
QuelmLinkList::~QuelmLinkList() { RemoveFromLinkedList(); }

QuelmContainer* QuelmLinkList::pSetParentContainer(QuelmContainer* parent) { return m_pParentContainer = parent; }
QuelmContainer* QuelmLinkList::pGetParentContainer() { return m_pParentContainer; }
QuelmLinkList* QuelmLinkList::pSetFirstChild(QuelmLinkList* child) { return m_pFirstChild = child; }
QuelmLinkList* QuelmLinkList::pSetLastChild(QuelmLinkList* child) { return m_pLastChild = child; }
QuelmLinkList* QuelmLinkList::pSetPreviousSibling(QuelmLinkList* sibling) { return m_pPreviousSibling = sibling; }
QuelmLinkList* QuelmLinkList::pSetNextSibling(QuelmLinkList* sibling) { return m_pNextSibling = sibling; }

void QuelmLinkList::AddToLinkedList(int headFlag)
{
    QuelmContainer* parent = m_pParentContainer;
    QuelmLinkList* anchor = m_pPreviousSibling;

    if (parent) {
        // Counted before the branches because the empty-list case returns early.
        parent->nSetTotalObjects(parent->nGetTotalObjects() + 1);
        // In an empty list the node becomes both ends, and an anchor or head flag has no effect.
        if (!parent->pGetFirstChild()) {
            pSetPreviousSibling(nullptr);
            pSetNextSibling(nullptr);
            parent->pSetFirstChild(this);
            parent->pSetLastChild(this);
            return;
        }
        if (headFlag != 1 && !anchor)
            anchor = parent->QuelmLinkList::pGetLastChild();
    }

    // An anchor always wins over the head flag.
    if (anchor) {
        pSetPreviousSibling(anchor);
        // When the anchor is the last node, this node's own next link is left as it is, so it must
        // be null on entry.
        QuelmLinkList* next = anchor->pGetNextSibling();
        if (next) {
            pSetNextSibling(next);
            next->pSetPreviousSibling(this);
        }
        anchor->pSetNextSibling(this);
    } else if (headFlag == 1 && parent) {
        pSetPreviousSibling(nullptr);
        QuelmLinkList* first = parent->QuelmLinkList::pGetFirstChild();
        parent->pSetFirstChild(this);
        if (first) {
            pSetNextSibling(first);
            first->pSetPreviousSibling(this);
        }
    }

    if (parent) {
        // The old last child has a next sibling just when the new node went in behind it. In a
        // list A, B, adding after B makes the new node the last child; adding after A leaves B in
        // place.
        QuelmLinkList* last = parent->QuelmLinkList::pGetLastChild();
        if (last && last->pGetNextSibling())
            parent->pSetLastChild(this);
    }
}

void QuelmLinkList::RemoveFromLinkedList()
{
    QuelmLinkList* previous = m_pPreviousSibling;
    QuelmLinkList* next = m_pNextSibling;
    if (previous)
        previous->pSetNextSibling(next);
    if (next)
        next->pSetPreviousSibling(previous);

    if (QuelmContainer* parent = m_pParentContainer) {
        if (parent->QuelmLinkList::pGetFirstChild() == this)
            parent->pSetFirstChild(next);
        if (parent->QuelmLinkList::pGetLastChild() == this)
            parent->pSetLastChild(previous);
        parent->nSetTotalObjects(parent->nGetTotalObjects() - 1);
        if (static_cast<QuelmLinkList*>(parent->pGetCurrentObject()) == this)
            parent->pSetCurrentObject(nullptr);
    }

    // With the links cleared a second removal does nothing, so the destructor does not lower the
    // count again after an explicit removal.
    pSetParentContainer(nullptr);
    pSetPreviousSibling(nullptr);
    pSetNextSibling(nullptr);
}

void QuelmLinkList::MoveAfter(QuelmLinkList* after)
{
    // Saved first because the removal clears it. The node given as after must be another child of
    // this same parent; null moves this node to the tail.
    QuelmContainer* parent = m_pParentContainer;
    RemoveFromLinkedList();
    pSetParentContainer(parent);
    pSetPreviousSibling(after);
    pSetNextSibling(nullptr);
    AddToLinkedList(0);
}
