/*
 * Creates containers of various window types and checks the Win32 windows they get: class, style
 * bits, parent, text and the container's address in the window's first extra long. Later tests
 * float containers under other parents and compare the cells, margins and areas a container
 * recommends with worked values. The fixture registers the window classes before a window is made
 * and owns the containers listed in made, which it detaches, destroys and deletes after the test.
 * A test that lends host or another shared window to a container has to take it back before it
 * ends.
 */
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmWindowProc.h"

// EXPECT_EQ needs an equality for RECT, which is a plain C struct. It stands outside the unnamed
// namespace because the gtest templates find it by argument-dependent lookup, and that searches
// the global namespace where RECT is declared.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

// Base for the tests below. host is a plain window that a container can borrow as its own, so that
// child windows have a real parent.
class ContainerWindows : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        // Window creation fails for a class name that is not registered, so the names the tests
        // expect from ClassOf are registered before anything is created.
        for (const char* name : {"QuelmContainer", "MDIQuelmContainer", "3DQuelmContainer", "3DMDIQuelmContainer",
                                 "ZemComposerQuelmContainer"})
            RegisterObjectClass(name);
        host = NewWindow();
    }
    void TearDown() override
    {
        // The handle is read before it is cleared, and the container is deleted last: the window
        // may still hold its address while DestroyWindow sends the closing messages. IsWindow
        // skips containers that got no window or whose window went with its parent.
        for (QuelmContainer* c : made) {
            HWND w = c->hwndGetObject();
            c->hwndSetObject(nullptr);
            if (IsWindow(w))
                DestroyWindow(w);
            delete c;
        }
        DestroyWindow(host);
        KitSessionTest::TearDown();
    }
    // The title bar test needs the preferences manager and the image area test the drag and drop
    // manager.
    unsigned ExtraManagers() const override { return kDragDrop | kPreferences; }
    // Gives a container titled "Folder" with an area 100 wide and 70 high. One made with a parent
    // is not put in made; a test that wants TearDown to delete it takes it out of the parent's
    // list first and then adds it.
    QuelmContainer* Make(int windowType, QuelmContainer* parent = nullptr)
    {
        QuelmContainer* c = NewContainer(parent);
        c->nSetWindowType(windowType);
        RECT area{10, 20, 110, 90};
        c->rcSetImageArea(&area);
        c->SetTitle(const_cast<char*>("Folder"));
        if (!parent)
            made.push_back(c);
        return c;
    }
    static std::string ClassOf(HWND window)
    {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        return name;
    }
    static std::string TextOf(HWND window)
    {
        char text[64] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    HWND host = nullptr;
    // TearDown deletes these in the order they were added, so an entry must not be deleted by its
    // test or still belong to another entry.
    std::vector<QuelmContainer*> made;
};

// Each row sets a window type, border, view and style argument, creates the window under host and
// tests bits by mask, so that bits not named in the row do not matter. WS_CAPTION is WS_BORDER and
// WS_DLGFRAME together, which is why the bordered child row asks for WS_BORDER and excludes
// WS_DLGFRAME: it has a border but no caption. For type 5 a WS_POPUP argument takes the place of
// the overlapped style, while for type 2 WS_VISIBLE is added to the child style.
TEST_F(ContainerWindows, StylesByWindowType)
{
    struct Case {
        int type;
        int border;
        int view;
        DWORD styleArgument;
        DWORD style;  // the style bits that must be there
        DWORD absent;  // and those that must not
        DWORD exStyle;
        const char* text;
    } cases[] = {
        {2, 0, 2, 0, WS_CHILD | WS_CLIPCHILDREN, WS_CAPTION, 0, ""},
        {2, 1, 2, 0, WS_CHILD | WS_CLIPCHILDREN | WS_BORDER, WS_DLGFRAME, 0, ""},
        {2, 1, 11, 0, WS_CHILD | WS_CLIPCHILDREN, WS_BORDER, 0, ""},
        {2, 0, 2, WS_VISIBLE, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, WS_BORDER, 0, ""},
        {5, 0, 2, 0, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_CHILD, 0, "Folder"},
        {5, 0, 2, WS_POPUP, WS_POPUP | WS_CLIPCHILDREN, WS_CAPTION, 0, "Folder"},
        {6, 0, 3, 0, WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_POPUP | WS_THICKFRAME, WS_EX_TOPMOST, "Folder"},
        {6, 0, 2, 0, WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, WS_SYSMENU, WS_EX_TOPMOST, ""},
        {1, 0, 2, 0, WS_CHILD, WS_CAPTION | WS_BORDER, WS_EX_TRANSPARENT, "Folder"},
    };
    for (const Case& c : cases) {
        QuelmContainer* parent = Make(3);
        // The parent borrows host, and a type 2 child then finds its parent window through it.
        parent->hwndSetObject(host);
        QuelmContainer* container = Make(c.type, parent);
        container->nSetBorderStyle(c.border);
        container->nSetViewType(c.view);
        container->CreateObjectWindow(nullptr, c.styleArgument, nullptr);
        HWND window = container->hwndGetObject();
        ASSERT_TRUE(IsWindow(window)) << "type " << c.type;
        const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        EXPECT_EQ(style & c.style, c.style) << "type " << c.type << " view " << c.view;
        EXPECT_EQ(style & c.absent, 0u) << "type " << c.type << " view " << c.view;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & c.exStyle, c.exStyle);
        EXPECT_EQ(ClassOf(window), "QuelmContainer");
        EXPECT_EQ(TextOf(window), c.text) << "type " << c.type;
        // The first extra long leads from a window back to its container, so it must hold this
        // container's address once the window exists.
        EXPECT_EQ(reinterpret_cast<QuelmObject*>(GetWindowLongPtrA(window, 0)), container);
        EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "type " << c.type;
        if (c.type == 1) {
            EXPECT_EQ(GetParent(window), GetDesktopWindow());
        }
        if (c.type == 2) {
            EXPECT_EQ(GetParent(window), host);
            RECT r{};
            GetWindowRect(window, &r);
            // GetWindowRect answers in screen coordinates. Mapping the two corners from the screen
            // to host gives back the area set in Make, 10, 20, 110, 90.
            MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_EQ(r, (RECT{10, 20, 110, 90}));
        }
        // Taken out of the parent's list, the child can be deleted by TearDown on its own without
        // being deleted a second time with the parent.
        container->RemoveFromLinkedList();
        made.push_back(container);
        // Without this TearDown would destroy host along with the parent, and the next row still
        // needs it.
        parent->hwndSetObject(nullptr);
    }
}

TEST_F(ContainerWindows, ThreeDContainersUseTheirOwnClass)
{
    // Built directly because the class id, 37 here, is what selects the 3D window class.
    auto* container = new QuelmContainer(37, nullptr, nullptr, manager);
    made.push_back(container);
    container->nSetWindowType(5);
    container->CreateObjectWindow(nullptr, 0, nullptr);
    EXPECT_EQ(ClassOf(container->hwndGetObject()), "3DQuelmContainer");
}

// With the own-window style bit set, CreateObjectWindow makes nothing. Types 3, 0 and 12 make
// nothing either, but a window stored beforehand is kept and bound: it gets the container's
// address and accepts dropped files. Type 7 has no dialog named in its params here and ends
// without a window.
TEST_F(ContainerWindows, OwnWindowBitAndAttachingAStoredWindow)
{
    QuelmContainer* marked = Make(5);
    marked->SetStyleFlagOn(QUELM_STYLE_OWNWINDOW);
    marked->CreateObjectWindow(nullptr, 0, nullptr);
    EXPECT_EQ(marked->hwndGetObject(), nullptr);

    for (int type : {3, 0, 12}) {
        QuelmContainer* attached = Make(type);
        HWND window = CreateWindowExA(0, "QuelmContainer", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                      nullptr, nullptr);
        attached->hwndSetObject(window);
        attached->CreateObjectWindow(nullptr, 0, nullptr);
        EXPECT_EQ(attached->hwndGetObject(), window);
        EXPECT_EQ(reinterpret_cast<QuelmObject*>(GetWindowLongPtrA(window, 0)), attached);
        EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        QuelmContainer* none = Make(type);
        none->CreateObjectWindow(nullptr, 0, nullptr);
        EXPECT_EQ(none->hwndGetObject(), nullptr);
    }
    QuelmContainer* dialog = Make(7);
    dialog->CreateObjectWindow(nullptr, 0, nullptr);
    EXPECT_EQ(dialog->hwndGetObject(), nullptr);
}

class DialogWindows : public ContainerWindows {
protected:
    // The dialog template is a resource of the test program itself, so the instance must be the
    // module of the running executable.
    HINSTANCE Instance() override { return GetModuleHandleA(nullptr); }
};

TEST_F(DialogWindows, ADialogPageBecomesAPlainChildWindow)
{
    QuelmContainer* parent = Make(3);
    parent->hwndSetObject(host);
    QuelmContainer* page = Make(7, parent);
    page->SetParams(const_cast<char*>("ContainerPage"));
    page->CreateObjectWindow(nullptr, 0, nullptr);
    HWND dialog = page->hwndGetObject();
    ASSERT_TRUE(IsWindow(dialog));
    // The whole style is compared, not a mask: whatever the template asked for, the page ends as a
    // visible child and nothing more.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_FALSE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    RECT r{};
    GetWindowRect(dialog, &r);
    // The size comes from the container's area, 110 - 10 and 90 - 20, and not from the template.
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 70);
    EXPECT_NE(GetDlgItem(dialog, 102), nullptr);
    page->RemoveFromLinkedList();
    made.push_back(page);
    parent->hwndSetObject(nullptr);
}

TEST_F(ContainerWindows, NoTitlebarForTheApplicationContainer)
{
    preferences->SetNoTitlebar(1);
    QuelmContainer* application = Make(5);
    // The container has to be the manager's application container before its window is created,
    // since the style is settled at creation. The pointer is taken back at the end because
    // TearDown deletes the container.
    manager->pSetAppContainer(application);
    application->CreateObjectWindow(nullptr, WS_CAPTION, nullptr);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(application->hwndGetObject(), GWL_STYLE));
    EXPECT_EQ(style & (WS_THICKFRAME | WS_SYSMENU), 0u);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    manager->pSetAppContainer(nullptr);
}

// The order matters: the type 9 frame becomes the application window, the type 8 client is created
// inside it and becomes the client window, and the type 4 child then opens as an MDI window,
// maximized.
TEST_F(ContainerWindows, FrameClientAndMdiChildren)
{
    QuelmContainer* frame = Make(9);
    frame->CreateObjectWindow(nullptr, 0, nullptr);
    HWND application = frame->hwndGetObject();
    ASSERT_TRUE(IsWindow(application));
    EXPECT_EQ(resources->hwndGetAppWindow(), application);
    EXPECT_EQ(ClassOf(application), "ZemComposerQuelmContainer");

    QuelmContainer* client = Make(8);
    client->CreateObjectWindow(nullptr, 0, nullptr);
    HWND mdiClient = client->hwndGetObject();
    ASSERT_TRUE(IsWindow(mdiClient));
    EXPECT_EQ(resources->hwndGetAppClientWindow(), mdiClient);
    // Unlike the other windows here, the MDI client does not get its container's address in the
    // first long.
    EXPECT_EQ(GetWindowLongPtrA(mdiClient, 0), 0);
    EXPECT_EQ(GetParent(mdiClient), application);
    // The frame answers through its client window once there is one.
    EXPECT_EQ(TextOf(application), "Exploring - Omlar");

    QuelmContainer* first = Make(4);
    first->CreateObjectWindow(nullptr, 0, nullptr);
    HWND child = first->hwndGetObject();
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(ClassOf(child), "MDIQuelmContainer");
    EXPECT_EQ(TextOf(child), "Folder");
    EXPECT_TRUE(IsZoomed(child));
    EXPECT_EQ(reinterpret_cast<QuelmObject*>(GetWindowLongPtrA(child, 0)), first);
    // Kit objects go before the window: clear the words the windows still hold.
    for (QuelmContainer* c : {first, client}) {
        SetWindowLongPtrA(c->hwndGetObject(), 0, 0);
        c->hwndSetObject(nullptr);
    }
    SetWindowLongPtrA(application, 0, 0);
    frame->hwndSetObject(nullptr);
    // Destroying the frame window takes the client and the child with it, so their containers were
    // detached above. The resource manager's two handles are cleared because they would name
    // destroyed windows.
    DestroyWindow(application);
    resources->hwndSetAppWindow(nullptr);
    resources->hwndSetAppClientWindow(nullptr);
}

TEST_F(ContainerWindows, FloatingChoosesWindowTypeAndParent)
{
    QuelmContainer* session = NewContainer();
    manager->pSetSessionContainer(session);
    QuelmContainer* dock = NewContainer(session);
    dock->hwndSetObject(host);
    // With a zero in its first long, host leads to no container, even though dock uses it as its
    // window.
    SetWindowLongPtrA(host, 0, 0);
    struct Case {
        int method;
        bool parentWindow;
        bool desktop;
        int windowType;
        int positionMethod;
    } cases[] = {
        {2, false, true, 5, 1}, {5, true, false, 2, 5}, {5, false, false, 6, 5},
        {9, false, false, 7, 9}, {3, false, false, 4, 3}, {1, false, false, 5, 1},
    };
    for (const Case& c : cases) {
        QuelmContainer* floated = NewContainer(dock);
        // Starting from type 7 shows that the call chose the type: method 5 gives type 2 with a
        // parent window and type 6 without one. The desktop as parent turns method 2 into type 5
        // and position method 1, the same result as method 1.
        floated->nSetWindowType(7);
        floated->SetStyleFlagOff(QUELM_STYLE_PLACED);
        RECT area{0, 0, 50, 40};
        HWND parentWindow = c.desktop ? GetDesktopWindow() : (c.parentWindow ? host : nullptr);
        floated->FloatObjectWindow(c.method, &area, parentWindow, 0);
        EXPECT_EQ(floated->nGetPositionMethod(), c.positionMethod) << c.method;
        EXPECT_EQ(floated->nGetWindowType(), c.windowType) << c.method;
        // The host window belongs to no container: the session container takes it.
        EXPECT_EQ(floated->pGetParentContainer(), session);
        EXPECT_FALSE(floated->nGetStyle() & QUELM_STYLE_PLACED);
        HWND w = floated->hwndGetObject();
        if (IsWindow(w))
            SetWindowLongPtrA(w, 0, 0);
        floated->hwndSetObject(nullptr);
        if (IsWindow(w))
            DestroyWindow(w);
        delete floated;
    }
    // host goes back to the fixture first, then the manager forgets the session, and only then is
    // the session deleted together with dock.
    dock->hwndSetObject(nullptr);
    manager->pSetSessionContainer(nullptr);
    delete session;
}

TEST_F(ContainerWindows, FloatingIntoADockingFrameGoesFirst)
{
    QuelmContainer* session = NewContainer();
    manager->pSetSessionContainer(session);
    QuelmContainer* frame = NewContainer(session);
    frame->nSetViewType(17);
    frame->nSetSortType(8);
    frame->nSetWindowType(5);
    frame->CreateObjectWindow(nullptr, 0, nullptr);
    QuelmObject* formerFirst = NewChild(frame, "first");
    NewChild(frame, "second");
    // Method 6 puts the floated container before the former first child, and method 5 puts the
    // next one after the last. Both become children of the frame container and of its window.
    for (int method : {6, 5}) {
        QuelmContainer* floated = NewContainer(session);
        RECT area{0, 0, 50, 40};
        floated->FloatObjectWindow(method, &area, frame->hwndGetObject(), 0);
        EXPECT_EQ(floated->pGetParentContainer(), frame);
        EXPECT_TRUE(floated->nGetStyle() & QUELM_STYLE_PLACED);
        if (method == 6) {
            EXPECT_EQ(frame->pGetFirstChild(), floated);
            EXPECT_EQ(floated->pGetNextSibling(), formerFirst);
        } else {
            EXPECT_EQ(frame->pGetLastChild(), floated);
        }
        EXPECT_EQ(GetParent(floated->hwndGetObject()), frame->hwndGetObject());
    }
    // The handle is saved because the frame container is deleted with the session.
    HWND w = frame->hwndGetObject();
    manager->pSetSessionContainer(nullptr);
    delete session;
    if (IsWindow(w))
        DestroyWindow(w);
}

TEST_F(ContainerWindows, ChildWindowsOfATree)
{
    QuelmContainer* top = Make(5);
    top->CreateObjectWindow(nullptr, 0, nullptr);
    QuelmContainer* inner = NewContainer(top);
    inner->nSetWindowType(2);
    QuelmContainer* deeper = NewContainer(inner);
    deeper->nSetWindowType(2);
    QuelmObject* plain = NewChild(top, "plain");
    // The parent's window must exist before the child's, so inner gets its window before deeper
    // does. The plain object is passed over and keeps no window.
    top->CreateChildObjectWindows(nullptr, 0, nullptr);
    ASSERT_TRUE(IsWindow(inner->hwndGetObject()));
    ASSERT_TRUE(IsWindow(deeper->hwndGetObject()));
    EXPECT_EQ(GetParent(inner->hwndGetObject()), top->hwndGetObject());
    EXPECT_EQ(GetParent(deeper->hwndGetObject()), inner->hwndGetObject());
    EXPECT_EQ(plain->hwndGetObject(), nullptr);
    // Only the links are cut here; the windows themselves are destroyed with top's window in
    // TearDown.
    for (QuelmContainer* c : {deeper, inner}) {
        HWND w = c->hwndGetObject();
        SetWindowLongPtrA(w, 0, 0);
        c->hwndSetObject(nullptr);
    }
}

// A width or height of -1 stands for the row height plus 10, and rows of -1 for the client height
// divided by the cell height. Columns follow from the client width: 300 / 130 gives 2, and 100 /
// 130 gives 0, which is raised to 1. In view 16, 600 / 40 would be 15, but the three children
// limit it to 3.
TEST_F(ContainerWindows, RecommendedCells)
{
    struct Case {
        int view;
        int method;
        int icons;
        int text;
        int clientWidth;  // 0: no window
        int children;
        int width;
        int height;
        int columns;
        int rows;
    } cases[] = {
        {2, 2, 2, 1, 0, 0, 130, 96, 5, 5},    {2, 2, 1, 1, 0, 0, 130, 73, 5, 5},
        {2, 2, 2, 1, 300, 0, 130, 96, 2, 5},  {2, 2, 2, 1, 100, 0, 130, 96, 1, 5},
        {17, 2, 2, 1, 0, 0, 40, 40, 4, 5},    {11, 2, 0, 1, 0, 0, 95, -1, 5, 1},
        {11, 4, 0, 1, 0, 0, -1, 95, 1, 5},    {18, 2, 2, 1, 0, 0, 80, 43, 5, 1},
        {18, 2, 1, 1, 0, 0, 80, 23, 5, 1},    {7, 2, 2, 1, 0, 0, 43, 43, 1, 5},
        {16, 2, 2, 1, 600, 3, 174, 40, 3, -1}, {16, 2, 2, 0, 600, 3, 40, 40, 3, -1},
    };
    for (const Case& c : cases) {
        QuelmContainer* container = Make(5);
        for (int i = 0; i < c.children; ++i)
            NewChild(container, "child");
        HWND window = nullptr;
        if (c.clientWidth) {
            window = NewWindow();
            // The first sizing measures the window frame, the second allows for it. If 10 pixels
            // leave a client width of 6, the window is made 10 + 300 - 6 = 304 wide to get 300
            // inside.
            SetWindowPos(window, nullptr, 0, 0, 10, 10, SWP_NOZORDER);
            RECT client{};
            GetClientRect(window, &client);
            SetWindowPos(window, nullptr, 0, 0, 10 + c.clientWidth - client.right, 10 + 200 - client.bottom, SWP_NOZORDER);
            container->hwndSetObject(window);
        } else {
            // Clears the area set in Make, so that these rows have no size to work from and show
            // the default counts.
            RECT none{};
            container->rcSetImageArea(&none);
        }
        const int lineHeight = fonts->nGetRowHeight(container->nGetFont());
        // Filled with 9 to prove that all four edges are written, including the zeros at left and
        // top.
        RECT cell{9, 9, 9, 9};
        int columns = 0;
        int rows = 0;
        container->GetRecommendedCellArea(&cell, columns, rows, c.method, c.view, c.icons, c.text);
        const int width = c.width == -1 ? lineHeight + 10 : c.width;
        const int height = c.height == -1 ? lineHeight + 10 : c.height;
        EXPECT_EQ(cell, (RECT{0, 0, width, height})) << "view " << c.view << " icons " << c.icons;
        EXPECT_EQ(columns, c.columns) << "view " << c.view << " width " << c.clientWidth;
        if (c.rows != -1) {
            EXPECT_EQ(rows, c.rows) << "view " << c.view;
        } else {
            EXPECT_EQ(rows, container->nGetClientHeight() / height) << "view " << c.view;
        }
        container->hwndSetObject(nullptr);
        if (window)
            DestroyWindow(window);
    }
}

// The margins go in as 7, so view 4 shows that a view without margins of its own leaves them
// alone. Border style 8 adds 10 to the left margin only: 7 becomes 17 and 5 becomes 15.
TEST_F(ContainerWindows, RecommendedMargins)
{
    struct Case {
        int view;
        int border;
        int icons;
        int left, top, right, bottom;
    } cases[] = {
        {2, 0, 2, 5, 5, 5, 5},   {9, 0, 2, 15, 2, 2, 2},  {14, 0, 2, 43, 5, 2, 5}, {23, 0, 1, 23, 5, 2, 5},
        {16, 0, 2, 1, 1, 1, 1},  {18, 0, 2, 5, 0, 5, 0},  {25, 0, 2, 0, 0, 0, 0},  {4, 0, 2, 7, 7, 7, 7},
        {4, 8, 2, 17, 7, 7, 7},  {2, 8, 2, 15, 5, 5, 5},
    };
    for (const Case& c : cases) {
        QuelmContainer* container = Make(5);
        container->nSetBorderStyle(c.border);
        container->nSetShowIcons(c.icons);
        int left = 7, top = 7, right = 7, bottom = 7;
        container->GetRecommendedMargins(left, top, right, bottom, c.view);
        EXPECT_EQ(left, c.left) << c.view;
        EXPECT_EQ(top, c.top) << c.view;
        EXPECT_EQ(right, c.right) << c.view;
        EXPECT_EQ(bottom, c.bottom) << c.view;
    }
}

// The margins add 1 + 3 = 4 across and 2 + 4 = 6 down. Method 1 sizes for the whole grid, 4 * 40 +
// 4 + 2 = 166 wide. Method 4 keeps the left edge and is one cell wide, 10 + 44 = 54, while method
// 5 ends at 60 + 4 = 64 and starts 44 before it, at 20. Method 13 returns the base as it is.
TEST_F(ContainerWindows, RecommendedImageAreas)
{
    QuelmContainer* container = Make(5);
    container->nSetViewType(17);  // cells of 40 x 40, 4 columns, 5 rows
    container->nSetLeftMargin(1);
    container->nSetTopMargin(2);
    container->nSetRightMargin(3);
    container->nSetBottomMargin(4);
    RECT base{10, 100, 60, 200};
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    struct Case {
        int method;
        RECT expected;
    } cases[] = {
        {1, {10, 100, 10 + 160 + 4 + 2, 100 + caption + 200 + 6 + 2}},
        {4, {10, 100, 10 + 40 + 4, 206}},
        {5, {20, 100, 64, 206}},
        {6, {10, 100, 64, 46}},
        {7, {10, 160, 64, 206}},
        {13, {10, 100, 60, 200}},
    };
    for (const Case& c : cases) {
        RECT* r = container->rcGetRecommendedImageArea(c.method, &base, -1, -1, -1);
        EXPECT_EQ(*r, c.expected) << c.method;
    }
    // Without a base the area starts from zeros: 40 + 4 wide and 6 high.
    RECT* first = container->rcGetRecommendedImageArea(4, nullptr, -1, -1, -1);
    EXPECT_EQ(*first, (RECT{0, 0, 44, 6}));
    // Both calls return the same RECT, so a result must be copied before the next call overwrites
    // it.
    EXPECT_EQ(container->rcGetRecommendedImageArea(1, &base, -1, -1, -1), first);

    HWND docking = NewWindow();
    drags->hwndSetDockingWindow(docking);
    RECT client{};
    GetClientRect(docking, &client);
    // Method 12 takes its size from the docking window's client area: the origin moves in by 2
    // from the base, and a client 200 wide would end at 12 + 200 - 2 = 210. The base's right and
    // bottom play no part.
    RECT* docked = container->rcGetRecommendedImageArea(12, &base, -1, -1, -1);
    EXPECT_EQ(*docked, (RECT{12, 102, 12 + client.right - 2, 102 + client.bottom - 2}));
    drags->hwndSetDockingWindow(nullptr);
    DestroyWindow(docking);
}

}  // namespace
