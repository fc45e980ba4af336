/*
 * Keeps sibling nodes in a doubly linked list whose two ends are held by their owner, so a node's
 * neighbours and its owner's end pointers have to change together in Link and Unlink, which the
 * constructor, destructor and MoveAfter all go through.
 */
#include "world3d/QuelmLoadLink.h"

QuelmLoadLink::QuelmLoadLink(QuelmLoadLink* owner)
    : m_pOwner(owner)
{
    Link();
}

QuelmLoadLink::~QuelmLoadLink()
{
    // Each child is taken off before it goes, so its own unlinking touches nothing here.
    while (QuelmLoadLink* child = m_pFirstChild) {
        // The head moves on first, because the child's next pointer is cleared below and the child
        // is then deleted.
        m_pFirstChild = child->GetNext();
        child->SetOwner(nullptr);
        child->SetPrevious(nullptr);
        child->SetNext(nullptr);
        delete child;
    }
    m_pLastChild = nullptr;
    Unlink();
}

QuelmLoadLink* QuelmLoadLink::GetOwner() { return m_pOwner; }
QuelmLoadLink* QuelmLoadLink::SetFirstChild(QuelmLoadLink* child) { return m_pFirstChild = child; }
QuelmLoadLink* QuelmLoadLink::SetOwner(QuelmLoadLink* owner) { return m_pOwner = owner; }
QuelmLoadLink* QuelmLoadLink::SetNext(QuelmLoadLink* next) { return m_pNext = next; }
QuelmLoadLink* QuelmLoadLink::SetPrevious(QuelmLoadLink* previous) { return m_pPrevious = previous; }
QuelmLoadLink* QuelmLoadLink::SetLastChild(QuelmLoadLink* child) { return m_pLastChild = child; }

void QuelmLoadLink::Link()
{
    if (!m_pOwner)
        return;
    if (!m_pOwner->GetFirstChild()) {
        SetPrevious(nullptr);
        SetNext(nullptr);
        m_pOwner->SetFirstChild(this);
        m_pOwner->SetLastChild(this);
        return;
    }
    // A preset previous sibling chooses the place; null means the end, so nothing is ever inserted
    // before the first child.
    if (!m_pPrevious)
        SetPrevious(m_pOwner->GetLastChild());
    QuelmLoadLink* next = m_pPrevious->GetNext();
    SetNext(next);
    if (next)
        next->SetPrevious(this);
    m_pPrevious->SetNext(this);
    // With children A, B, linking C behind A gives A, C, B and B stays last; behind B, C becomes
    // last.
    if (m_pOwner->GetLastChild() == m_pPrevious)
        m_pOwner->SetLastChild(this);
}

void QuelmLoadLink::Unlink()
{
    if (m_pPrevious)
        m_pPrevious->SetNext(m_pNext);
    if (m_pNext)
        m_pNext->SetPrevious(m_pPrevious);
    if (m_pOwner) {
        if (m_pOwner->GetFirstChild() == this)
            m_pOwner->SetFirstChild(m_pNext);
        if (m_pOwner->GetLastChild() == this)
            m_pOwner->SetLastChild(m_pPrevious);
    }
    // With all three cleared, a second Unlink changes nothing.
    SetOwner(nullptr);
    SetNext(nullptr);
    SetPrevious(nullptr);
}

void QuelmLoadLink::MoveAfter(QuelmLoadLink* sibling)
{
    // Kept here because Unlink clears the owner that Link needs.
    QuelmLoadLink* owner = m_pOwner;
    if (sibling == this || (sibling && sibling->GetOwner() != owner))
        return;
    Unlink();
    SetOwner(owner);
    SetPrevious(sibling);
    SetNext(nullptr);
    Link();
}
