/*
 * Sorts a container's children and checks both the resulting order and the sibling links that
 * carry it. Fill builds a container from plain rows, SortChildren relinks it by the sort and view
 * type stored on it, and Order walks the list, testing the links while it joins the titles into
 * one string to compare. The last test calls Qsort directly on part of a sibling list. Each test
 * deletes the container it filled.
 */
#include <random>
#include <string>
#include <vector>

#include "SessionFixture.h"

namespace {

// Rows are positional braces, so the tables below depend on the order of these fields: {"late",
// "", 5, 0, 0, 0, 267, 9} sets date 5, class 267 and time 9.
struct Child {
    const char* title;
    const char* file = "";
    UINT date = 0;
    LONG size = 0;
    int group = 0;
    int order = 0;
    UINT classID = 267;
    UINT time = 0;
};

class SortChildren : public KitSessionTest {
protected:
    QuelmContainer* Fill(const std::vector<Child>& children, int sortType, int viewType = 2)
    {
        QuelmContainer* container = NewContainer();
        container->nSetSortType(sortType);
        container->nSetViewType(viewType);
        for (const Child& c : children) {
            // The constructor receives the container and links the object into it, since nothing
            // else here adds it. Children therefore start in row order, which the cases without
            // sorting rely on.
            auto* object = new QuelmObject(c.classID, container, nullptr, manager);
            object->SetTitle(const_cast<char*>(c.title));
            object->SetFile(const_cast<char*>(c.file));
            object->uSetDate(c.date);
            object->uSetTime(c.time);
            object->lSetSize(c.size);
            object->nSetGroupID(c.group);
            object->nSetGroupOrder(c.order);
        }
        return container;
    }

    // The titles in list order, after checking that every link agrees with its neighbour.
    static std::string Order(QuelmContainer* container)
    {
        std::string order;
        QuelmObject* previous = nullptr;
        int count = 0;
        for (QuelmObject* o = container->pGetFirstChild(); o; o = o->pGetNextSibling()) {
            EXPECT_EQ(o->pGetPreviousSibling(), previous);
            EXPECT_EQ(o->pGetParentContainer(), container);
            char title[1024];
            o->GetTitle(title);
            order += order.empty() ? "" : " ";
            order += title;
            previous = o;
            ++count;
        }
        // The walk leaves the last visited child in previous, or null for an empty list, so this
        // also catches a tail pointer that was not moved along with the links.
        EXPECT_EQ(container->pGetLastChild(), previous);
        EXPECT_EQ(count, container->nGetTotalObjects());
        return order;
    }
};

TEST_F(SortChildren, OrdersBySortType)
{
    struct Case {
        const char* name;
        int sortType;
        int viewType;
        std::vector<Child> children;
        const char* expected;
    } cases[] = {
        {"title, folded case",
         QK_VIEW_UNARRANGED,
         2,
         {{"delta"}, {"Bravo"}, {"charlie"}, {"alpha"}, {"_under"}},
         "_under alpha Bravo charlie delta"},
        {"file", QK_SORT_FILE, QK_VIEW_ICONS, {{"a", "c:\\z.txt"}, {"b", "c:\\A.txt"}, {"c", "c:\\m.txt"}}, "b c a"},
        {"date, newest first", QK_VIEW_LIST, 2, {{"old", "", 100}, {"new", "", 300}, {"mid", "", 200}}, "new mid old"},
        {"date is unsigned", QK_SORT_DATE, QK_VIEW_ICONS, {{"small", "", 1}, {"huge", "", 0x80000000u}}, "huge small"},
        {"size, largest first, signed",
         4,
         2,
         {{"neg", "", 0, -5}, {"big", "", 0, 900}, {"zero", "", 0, 0}},
         "big zero neg"},
        {"extension, none first",
         QK_VIEW_AUTO_ARRANGE,
         2,
         {{"txt", "c:\\a.txt"}, {"none", "c:\\dir.d\\name"}, {"bmp", "c:\\z.bmp"}, {"TXT", "c:\\b.TXT"}},
         "none bmp txt TXT"},
        {"group then order",
         QK_SORT_GROUP,
         QK_VIEW_ICONS,
         {{"g2o1", "", 0, 0, 2, 1}, {"g1o5", "", 0, 0, 1, 5}, {"g1o2", "", 0, 0, 1, 2}, {"gm1", "", 0, 0, -1, 9}},
         "gm1 g1o2 g1o5 g2o1"},
        {"file folders before folders in icon views",
         QK_SORT_TITLE,
         QK_VIEW_ICONS,
         {{"aaa", "", 0, 0, 0, 0, 256}, {"zzz", "", 0, 0, 0, 0, 261}},
         "zzz aaa"},
        {"folders by title outside views 2, 3 and 14",
         QK_VIEW_UNARRANGED,
         4,
         {{"bbb", "", 0, 0, 0, 0, 256}, {"ccc", "", 0, 0, 0, 0, 261}, {"aaa"}},
         "aaa bbb ccc"},
        {"folder and file by title", QK_SORT_TITLE, QK_VIEW_LIST, {{"b", "", 0, 0, 0, 0, 256}, {"a"}}, "a b"},
        {"no sorting for type 0", QK_SORT_NONE, QK_VIEW_ICONS, {{"b"}, {"a"}, {"c"}}, "b a c"},
        {"no sorting for type 8", QK_SORT_UNSORTED, QK_VIEW_ICONS, {{"b"}, {"a"}, {"c"}}, "b a c"},
        {"equal titles swap two", QK_SORT_TITLE, QK_VIEW_ICONS, {{"same", "1"}, {"Same", "2"}}, "Same same"},
        {"equal dates swap two, the time does not decide",
         QK_VIEW_LIST,
         2,
         {{"early", "", 5, 0, 0, 0, 267, 1}, {"late", "", 5, 0, 0, 0, 267, 9}},
         "late early"},
    };
    for (const Case& c : cases) {
        QuelmContainer* container = Fill(c.children, c.sortType, c.viewType);
        // Some rows pin more than sortedness. Two children with equal keys come out exchanged, so
        // the sort is not stable. The date 0x80000000 must come before 1 with the newest first,
        // while a signed comparison would see it as negative and put it last.
        container->SortChildren(0);
        EXPECT_EQ(Order(container), c.expected) << c.name;
        delete container;
    }
}

TEST_F(SortChildren, OneChildOrACountBelowTwoIsLeftAlone)
{
    QuelmContainer* container = Fill({{"b"}, {"a"}}, 1);
    // Two children stay linked while the count says one, which shows that the count decides
    // whether to sort: type 1 would otherwise give "a b". The count is restored before Order,
    // which compares it with the links.
    container->nSetTotalObjects(1);
    container->SortChildren(0);
    container->nSetTotalObjects(2);
    EXPECT_EQ(Order(container), "b a");
    delete container;
}

TEST_F(SortChildren, LargeShuffledListsComeOutSortedWithEveryObjectKept)
{
    std::mt19937 random(7);
    for (int size : {3, 4, 7, 31, 200}) {
        std::vector<Child> children;
        std::vector<std::string> titles;
        // Values run from 1000 to 1049, all four digits long, so text order equals numeric order,
        // and a list of 200 must contain duplicates.
        for (int i = 0; i < size; ++i)
            titles.push_back(std::to_string(1000 + static_cast<int>(random() % 50)));
        // The rows keep pointers into titles, so titles has to be complete first: a later
        // push_back could move the strings.
        for (const std::string& t : titles)
            children.push_back({t.c_str()});
        QuelmContainer* container = Fill(children, 1);
        std::vector<QuelmObject*> before;
        for (QuelmObject* o = container->pGetFirstChild(); o; o = o->pGetNextSibling())
            before.push_back(o);
        container->SortChildren(0);
        std::sort(titles.begin(), titles.end());
        std::string expected;
        for (const std::string& t : titles)
            expected += (expected.empty() ? "" : " ") + t;
        EXPECT_EQ(Order(container), expected) << size;
        // The same objects, relinked.
        std::vector<QuelmObject*> after;
        for (QuelmObject* o = container->pGetFirstChild(); o; o = o->pGetNextSibling())
            after.push_back(o);
        // Sorting the addresses makes this a comparison of sets, which fails if an object was lost
        // or replaced.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after);
        delete container;
    }
}

// Always and Never give the same answer whichever way round a pair is passed, so a scan cannot
// count on the compare to stop it at the end of the run.
int Always(void*, void*) { return 1; }
int Never(void*, void*) { return 0; }
// Bit 16 is returned because the low bits of such a generator repeat quickly; bit 0 merely
// alternates.
int Random(void*, void*) { static unsigned state = 1; state = state * 1103515245u + 12345u; return (state >> 16) & 1; }

TEST_F(SortChildren, ScansStayInsideTheRunWhateverTheCompareAnswers)
{
    for (QuelmSortCompare compare : {Always, Never, Random}) {
        for (int size : {2, 3, 5, 17}) {
            std::vector<Child> children(size, Child{"x"});
            QuelmContainer* container = Fill(children, 1);
            // A sibling outside the run must not be touched: sort from the second child.
            QuelmObject* head = container->pGetFirstChild();
            Qsort(head->pGetNextSibling(), compare);
            EXPECT_EQ(container->pGetFirstChild(), head);
            // The titles are all "x", so only the length can be checked: 17 children give 17
            // letters and 16 spaces, 33 in all.
            EXPECT_EQ(Order(container).size(), static_cast<size_t>(2 * size - 1));
            delete container;
        }
    }
    Qsort(nullptr, Always);
}

}  // namespace
