// A node of the download queue's tree: owner, siblings and children.
#pragma once

#include "kit/QkExport.h"

class QK_EXPORT QuelmLoadLink {
public:
    // Links the new node as its owner's last child.
    explicit QuelmLoadLink(QuelmLoadLink* owner);
    // Unlinks and deletes its children with it, so that no link is left pointing at an
    // owner that is gone.
    virtual ~QuelmLoadLink();

    QuelmLoadLink(const QuelmLoadLink&) = delete;
    QuelmLoadLink& operator=(const QuelmLoadLink&) = delete;

    virtual QuelmLoadLink* GetOwner();
    // Moves this link behind the sibling (to the end for null) under the same owner,
    // keeping its own children. A sibling of another owner, or this link itself, moves
    // nothing.
    virtual void MoveAfter(QuelmLoadLink* sibling);
    virtual QuelmLoadLink* SetFirstChild(QuelmLoadLink* child);
    virtual QuelmLoadLink* SetOwner(QuelmLoadLink* owner);
    virtual QuelmLoadLink* SetNext(QuelmLoadLink* next);
    virtual QuelmLoadLink* SetPrevious(QuelmLoadLink* previous);
    virtual QuelmLoadLink* SetLastChild(QuelmLoadLink* child);

    QuelmLoadLink* GetNext() const { return m_pNext; }
    QuelmLoadLink* GetPrevious() const { return m_pPrevious; }
    QuelmLoadLink* GetFirstChild() const { return m_pFirstChild; }
    QuelmLoadLink* GetLastChild() const { return m_pLastChild; }

    void Link();
    void Unlink();

private:
    QuelmLoadLink* m_pOwner = nullptr;
    QuelmLoadLink* m_pNext = nullptr;
    QuelmLoadLink* m_pPrevious = nullptr;
    QuelmLoadLink* m_pFirstChild = nullptr;
    QuelmLoadLink* m_pLastChild = nullptr;
};
