// Intrusive tree links of every desktop object: parent, first and last child,
// previous and next sibling. All surgery goes through the virtual setters.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

class QK_EXPORT QuelmLinkList {
public:
    // Links the new node after `after`, or at the tail of the parent's list when null.
    QuelmLinkList(QuelmContainer* parent, QuelmLinkList* after);
    QuelmLinkList(QuelmLinkList* list, QuelmContainer* parent, QuelmLinkList* after);
    virtual ~QuelmLinkList();

    QuelmLinkList(const QuelmLinkList&) = delete;
    QuelmLinkList& operator=(const QuelmLinkList&) = delete;

    virtual void MoveAfter(QuelmLinkList* after);
    virtual QuelmContainer* pSetParentContainer(QuelmContainer* parent);
    virtual QuelmContainer* pGetParentContainer();
    virtual QuelmLinkList* pSetFirstChild(QuelmLinkList* child);
    virtual QuelmLinkList* pSetLastChild(QuelmLinkList* child);
    virtual QuelmLinkList* pSetPreviousSibling(QuelmLinkList* sibling);
    virtual QuelmLinkList* pSetNextSibling(QuelmLinkList* sibling);

    QuelmLinkList* pGetFirstChild() const { return m_pFirstChild; }
    QuelmLinkList* pGetLastChild() const { return m_pLastChild; }
    QuelmLinkList* pGetPreviousSibling() const { return m_pPreviousSibling; }
    QuelmLinkList* pGetNextSibling() const { return m_pNextSibling; }

    // Links the node into its parent's list. The anchor is the previous-sibling field;
    // with no anchor, head flag 1 links at the head, anything else at the tail.
    void AddToLinkedList(int headFlag);
    void RemoveFromLinkedList();

private:
    QuelmContainer* m_pParentContainer = nullptr;
    QuelmLinkList* m_pFirstChild = nullptr;
    QuelmLinkList* m_pLastChild = nullptr;
    QuelmLinkList* m_pPreviousSibling = nullptr;
    QuelmLinkList* m_pNextSibling = nullptr;
};
