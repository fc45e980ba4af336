/*
 * Checks how objects are linked into, moved within and removed from their container's child list.
 * Tests change the list through constructors, AddToLinkedList, MoveAfter, RemoveFromLinkedList or
 * delete, and most then compare the order that Children reads back. Children also verifies back
 * links, parent pointers, the last child and the count, so one order comparison covers the list's
 * whole bookkeeping. The last test does without a container and looks at the sibling pointers
 * directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/DynArray.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmObject.h"
#include "win32/testing.h"

namespace {

// Children of a container, walked forward; checks every back link and the ends.
std::vector<QuelmObject*> Children(QuelmContainer& parent)
{
    std::vector<QuelmObject*> forward;
    QuelmObject* previous = nullptr;
    for (QuelmObject* child = parent.pGetFirstChild(); child; child = child->pGetNextSibling()) {
        EXPECT_EQ(child->pGetPreviousSibling(), previous);
        EXPECT_EQ(child->pGetParentContainer(), &parent);
        forward.push_back(child);
        previous = child;
        // A faulty link could close the list into a ring. Stopping after 101 children turns an
        // endless loop into a failed comparison.
        if (forward.size() > 100)
            break;
    }
    // For an empty list previous is still null, so the last child must be null too.
    EXPECT_EQ(parent.pGetLastChild(), previous);
    EXPECT_EQ(parent.nGetTotalObjects(), static_cast<int>(forward.size()));
    return forward;
}

}  // namespace

class LinkListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // m_parent is a fixture member: it is constructed before this runs and destroyed after
        // TearDown. Objects made by a test exist only between the two calls, while the handle
        // array is set up.
        InitializeHandleArray();
    }
    void TearDown() override { DeleteHandleArray(); }

    // Without an anchor the new object goes to the tail, otherwise right behind the anchor. The
    // tests here delete what they add.
    QuelmObject* Add(QuelmObject* after = nullptr) { return new QuelmObject(1, &m_parent, after, nullptr); }

    QuelmContainer m_parent{32, nullptr, nullptr, nullptr};
};

TEST_F(LinkListTest, FirstChildIgnoresItsAnchorAndCountsOne)
{
    QuelmContainer elsewhere(32, nullptr, nullptr, nullptr);
    QuelmObject stray(1, &elsewhere, nullptr, nullptr);
    // The anchor belongs to another container. As m_parent is still empty, the anchor is ignored,
    // and stray must not end up pointing at the new child.
    QuelmObject* a = Add(&stray);
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({a}));
    EXPECT_EQ(a->pGetPreviousSibling(), nullptr);
    EXPECT_EQ(stray.pGetNextSibling(), nullptr);
    delete a;
}

TEST_F(LinkListTest, TailHeadAndAnchorPlacement)
{
    QuelmObject* a = Add();
    QuelmObject* b = Add();
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({a, b}));

    // Head flag 1 without anchor: at the head, the last child stays.
    QuelmObject* head = new QuelmObject(1, nullptr, nullptr, nullptr);
    // Constructed without a parent, the object is in no list yet. Parent and anchor are therefore
    // set by hand first, because AddToLinkedList takes its position from them.
    head->pSetParentContainer(&m_parent);
    head->pSetPreviousSibling(nullptr);
    head->AddToLinkedList(1);
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({head, a, b}));

    // An anchor in the middle: between it and its successor.
    QuelmObject* middle = Add(a);
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({head, a, middle, b}));

    // An anchor that is the last child makes a new last child.
    QuelmObject* tail = Add(b);
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({head, a, middle, b, tail}));

    // Head flag 2 counts as the tail; an anchor wins over head flag 1.
    QuelmObject* two = new QuelmObject(1, nullptr, nullptr, nullptr);
    two->pSetParentContainer(&m_parent);
    two->AddToLinkedList(2);
    QuelmObject* anchored = new QuelmObject(1, nullptr, nullptr, nullptr);
    anchored->pSetParentContainer(&m_parent);
    // Before linking, the previous-sibling pointer serves as the anchor, so this asks for the
    // place behind head even though flag 1 follows.
    anchored->pSetPreviousSibling(head);
    anchored->AddToLinkedList(1);
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({head, anchored, a, middle, b, tail, two}));

    // Deleting an object unlinks it. The order here removes the first child again and again until
    // the list is empty.
    for (QuelmObject* o : {head, anchored, a, middle, b, tail, two})
        delete o;
    EXPECT_TRUE(Children(m_parent).empty());
    EXPECT_EQ(m_parent.pGetFirstChild(), nullptr);
}

TEST_F(LinkListTest, UnlinkingKeepsNeighboursAndClearsTheCurrentObject)
{
    QuelmObject* a = Add();
    QuelmObject* b = Add();
    QuelmObject* c = Add();
    m_parent.pSetCurrentObject(b);
    // Removal joins a and c to each other. It also resets the container's current object, which
    // would otherwise still point at b.
    b->RemoveFromLinkedList();
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({a, c}));
    EXPECT_EQ(m_parent.pGetCurrentObject(), nullptr);
    EXPECT_EQ(b->pGetParentContainer(), nullptr);
    EXPECT_EQ(b->pGetPreviousSibling(), nullptr);
    EXPECT_EQ(b->pGetNextSibling(), nullptr);

    // Removal does not free the objects, so they are deleted below, when they are already out of
    // the list.
    a->RemoveFromLinkedList();
    c->RemoveFromLinkedList();
    EXPECT_EQ(m_parent.pGetFirstChild(), nullptr);
    EXPECT_EQ(m_parent.pGetLastChild(), nullptr);
    EXPECT_EQ(m_parent.nGetTotalObjects(), 0);
    delete a;
    delete b;
    delete c;
}

TEST_F(LinkListTest, MoveAfterReordersAndKeepsChildren)
{
    QuelmObject* a = Add();
    // At this moment a is the last child, so the anchor puts box at the tail. With c added next,
    // the order is a, box, c.
    auto* box = new QuelmContainer(QK_CLASSID_CONTAINER, &m_parent, a, nullptr);
    QuelmObject* c = Add();
    QuelmObject inner(1, box, nullptr, nullptr);

    // A null anchor means the tail. The move relinks box itself and leaves its own child list
    // untouched.
    box->MoveAfter(nullptr);
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({a, c, box}));
    EXPECT_EQ(box->pGetFirstChild(), &inner);
    EXPECT_EQ(box->pGetLastChild(), &inner);
    EXPECT_EQ(inner.pGetParentContainer(), box);

    c->MoveAfter(box);
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({a, box, c}));
    // Moves the first child behind the last one, so both ends of the list change: box becomes
    // first and a last, with the count still 3.
    a->MoveAfter(c);
    EXPECT_EQ(Children(m_parent), std::vector<QuelmObject*>({box, c, a}));
    EXPECT_EQ(m_parent.nGetTotalObjects(), 3);

    // inner lives on the stack, so it is taken out of box before box is deleted and neither keeps
    // a pointer to the other.
    inner.RemoveFromLinkedList();
    delete a;
    delete box;
    delete c;
}

TEST_F(LinkListTest, WithoutParentOnlyAnAnchorChains)
{
    QuelmLinkList first(nullptr, nullptr);
    QuelmLinkList lonely(nullptr, nullptr);
    EXPECT_EQ(first.pGetNextSibling(), nullptr);
    EXPECT_EQ(lonely.pGetPreviousSibling(), nullptr);
    {
        // With no container to hold first and last pointers, the anchor alone decides the link:
        // first, second, third.
        QuelmLinkList second(nullptr, &first);
        QuelmLinkList third(nullptr, &second);
        EXPECT_EQ(first.pGetNextSibling(), &second);
        EXPECT_EQ(second.pGetPreviousSibling(), &first);
        EXPECT_EQ(second.pGetNextSibling(), &third);
        third.RemoveFromLinkedList();
        EXPECT_EQ(second.pGetNextSibling(), nullptr);
    }
    // second has gone out of scope, and its destructor unlinked it, so first is not left with a
    // pointer to a dead object.
    EXPECT_EQ(first.pGetNextSibling(), nullptr);
}
