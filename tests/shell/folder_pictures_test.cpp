// Folder windows as their user sees them, compared pixel for pixel with expected pictures:
// over a session started as an application starts one (its managers, window classes,
// resources and default font), a frame with its caption and tool bar, a details view with
// its header bar, and a tree, each filled from the small folder tests/data/folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmInstantiationMgr.h"
#include "shell/QuelmPushButton.h"
#include "tests/TestPicture.h"
#include "tests/TestSession.h"

namespace {

namespace fs = std::filesystem;

class FolderPictures : public ::testing::Test, protected TestSession {
protected:
    void SetUp() override
    {
        // Dates show in local time: the pictures are of UTC.
        if (const char* zone = std::getenv("TZ"))
            m_zone = zone;
        setenv("TZ", "UTC", 1);
        tzset();
        Win32TestReset();
        MakeWindowsFolder("folderwindow-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        CopyFolder();
        ASSERT_TRUE(StartReal("quelmkit.ini"));
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = "FolderTestFrame";
        RegisterClassA(&wc);
    }

    void TearDown() override
    {
        if (host) {
            host->hwndSetObject(nullptr);
            delete host;
        }
        Stop();
        if (top)
            DestroyWindow(top);
        RemoveWindowsFolder();
        if (m_zone)
            setenv("TZ", m_zone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // The fixture folder copied beside the Windows directory, every entry with one fixed
    // last-write time, so that whatever shows its dates shows the same ones on every run.
    void CopyFolder()
    {
        const fs::path from = fs::path(VOK_TEST_DATA) / "folder";
        fs::copy(from, Folder(), fs::copy_options::recursive);
        const fs::file_time_type when =
            std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{kFixedTime}});
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(Folder()))
            fs::last_write_time(e.path(), when);
        fs::last_write_time(Folder(), when);
    }

    // 14 March 1996, 10:30 UTC, as seconds after 1970.
    static constexpr long long kFixedTime = 826799400;

    fs::path Folder() const { return m_folder / "Folder"; }

    // The Windows form of a path under the fixture folder (drive C: is the POSIX root).
    std::string WindowsPath(const std::string& name = "") const
    {
        return TestSession::WindowsPath(name.empty() ? "Folder" : "Folder/" + name);
    }

    // A top-level frame with its caption, and the session's container of its window.
    void NewFrame(const char* title, int width, int height)
    {
        top = CreateWindowExA(0, "FolderTestFrame", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height,
                              nullptr, nullptr, nullptr, nullptr);
        host = NewContainer(nullptr);
        host->hwndSetObject(top);
    }

    QuelmContainer* NewContainer(QuelmContainer* parent, unsigned classID = 32)
    {
        return QkAsContainer(factory->NewObject(classID, "", parent, nullptr));
    }

    // A container of its own window over the whole client area of `parent`'s window.
    QuelmContainer* NewView(QuelmContainer* parent, int view, int icons, int text, int method, RECT area)
    {
        QuelmContainer* c = NewContainer(parent);
        c->nSetWindowType(2);
        c->nSetViewType(view);
        c->nSetShowIcons(icons);
        c->nSetShowText(text);
        c->nSetPositionMethod(method);
        c->nSetFont(1);
        c->rcSetImageArea(&area);
        c->nSetFont(c->GetRecommendedFontForContainer());
        return c;
    }

    // The entries of a folder of the fixture, as a listing fills a container.
    static int Fill(QuelmContainer* c, const std::string& spec, int kind = 1)
    {
        std::string text = spec;
        return c->FillWithSearchSpec(kind, text.data(), 0);
    }

    static QuelmObject* Titled(QuelmContainer* c, const std::string& title)
    {
        for (QuelmObject* o = c->pGetFirstChild(); o; o = o->pGetNextSibling()) {
            char text[1024] = {};
            o->GetTitle(text);
            if (title == text)
                return o;
        }
        return nullptr;
    }

    static void Paint(QuelmContainer* c)
    {
        c->Paint(9, nullptr, nullptr);
        UpdateWindow(c->hwndGetObject());
    }

    std::optional<std::string> m_zone;
    HWND top = nullptr;
    QuelmContainer* host = nullptr;
};

}  // namespace

// A folder's frame: its caption over a tool bar docked along the top and the folder's
// entries in large icons below, one of them selected.
TEST_F(FolderPictures, AFrameWithItsCaptionAndToolBar)
{
    NewFrame("Folder", 440, 300);
    RECT client{};
    GetClientRect(top, &client);
    QuelmContainer* frame = NewView(host, 17, 0, 1, 2, client);
    frame->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
    ASSERT_NE(frame->hwndGetObject(), nullptr);
    frame->nSetLeftMargin(0);
    frame->nSetTopMargin(0);
    frame->nSetRightMargin(0);
    frame->nSetBottomMargin(0);

    // The tool bar, docked along the top, lays its buttons in cells of its own.
    QuelmContainer* bar = NewContainer(frame, 34);
    ASSERT_NE(bar, nullptr);
    bar->nSetWindowType(2);
    bar->nSetViewType(3);
    bar->nSetShowIcons(2);
    bar->nSetShowText(1);
    bar->nSetPositionMethod(6);
    bar->nSetBackgroundColor(7);  // light grey, as tool bars are
    RECT barArea{0, 0, 10, 60};
    bar->rcSetImageArea(&barArea);
    QuelmContainer* view = NewView(frame, 2, 2, 1, 2, RECT{0, 0, 10, 10});
    bar->CreateObjectWindow(frame->hwndGetObject(), WS_VISIBLE, nullptr);
    view->CreateObjectWindow(frame->hwndGetObject(), WS_VISIBLE, nullptr);
    struct Button {
        const char* title;
        const char* pictures;
        UINT id;
        int group;
    } buttons[] = {{"Open", "QUELMFOLDER;1QUELMFOLDER;2", 60001, 1},
                   {"Copy", nullptr, 60002, 2},
                   {"Delete", nullptr, 60003, 2}};
    for (const Button& b : buttons) {
        auto* push = static_cast<QuelmPushButton*>(factory->NewObject(8211, "", bar, nullptr));
        ASSERT_NE(push, nullptr);
        push->SetTitle(const_cast<char*>(b.title));
        push->nSetControlID(b.id);
        push->nSetGroupID(b.group);
        push->cSetGeometryHint(0x40);  // a cell of the bar
        if (b.pictures) {
            push->SetObjectLink(const_cast<char*>(b.pictures));
            push->AssignImage();
        }
        push->Position(0, 0);
    }
    ASSERT_GE(Fill(view, WindowsPath("*.*")), 0);
    ASSERT_GT(view->nGetTotalObjects(), 0);
    for (QuelmObject* o = view->pGetFirstChild(); o; o = o->pGetNextSibling())
        o->AssignImage();
    if (QuelmObject* report = Titled(view, "report.txt"))
        report->SetStateFlagOn(QUELM_STATE_SELECTED);
    frame->ArrangeChildren(0, 0, 0, 0);
    bar->ArrangeChildren(0, 0, 0, 0);
    view->ArrangeChildren(1, 0, 0, 0);
    SetFocus(view->hwndGetObject());
    for (QuelmContainer* c : {frame, bar, view})
        Paint(c);
    ExpectWindowPicture(top, "shell_folder_frame");
}

// A details view: the header bar's columns over a row per entry of the folder, folders
// and files alike, with their sizes, dates and times; one row selected.
TEST_F(FolderPictures, ADetailsViewWithItsHeaderBarOverRealFilesAndFolders)
{
    NewFrame("Details", 440, 240);
    RECT client{};
    GetClientRect(top, &client);
    QuelmContainer* frame = NewView(host, 17, 0, 1, 2, client);
    frame->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
    frame->nSetLeftMargin(0);
    frame->nSetTopMargin(0);
    frame->nSetRightMargin(0);
    frame->nSetBottomMargin(0);
    QuelmContainer* header = NewView(frame, 19, 3, 1, 6, RECT{0, 0, 10, 20});
    QuelmContainer* details = NewView(frame, 3, 1, 2, 2, RECT{0, 0, 10, 10});
    struct Column {
        const char* title;
        char field;
        int width;
    } columns[] = {{"Name", 1, 150}, {"Size", 3, 70}, {"Date", 4, 80}, {"Time", 5, 80}};
    int left = 0;
    for (const Column& c : columns) {
        // Each column a push button that names the field it shows.
        auto* column = static_cast<QuelmPushButton*>(factory->NewObject(8211, "", header, nullptr));
        ASSERT_NE(column, nullptr);
        column->SetTitle(const_cast<char*>(c.title));
        column->uSetTitleAlignment(1);
        column->cSetFieldSpecifier(c.field);
        RECT area{left, 0, left + c.width, 20};
        column->rcSetImageArea(&area);
        column->rcSetDesiredImageArea(&area);
        column->rcSetTitleArea(&area);
        left += c.width;
    }
    header->pSetConnectedContainer(details);
    details->pSetConnectedContainer(header);
    header->CreateObjectWindow(frame->hwndGetObject(), WS_VISIBLE, nullptr);
    details->CreateObjectWindow(frame->hwndGetObject(), WS_VISIBLE, nullptr);
    ASSERT_GE(Fill(details, WindowsPath("*.*")), 0);
    for (QuelmObject* o = details->pGetFirstChild(); o; o = o->pGetNextSibling())
        o->AssignImage();
    QuelmObject* notes = Titled(details, "notes.txt");
    ASSERT_NE(notes, nullptr);
    notes->SetStateFlagOn(QUELM_STATE_SELECTED);
    frame->ArrangeChildren(0, 0, 0, 0);
    header->ArrangeChildren(0, 0, 0, 0);
    details->ArrangeChildren(1, 0, 0, 0);
    SetFocus(details->hwndGetObject());
    for (QuelmContainer* c : {frame, header, details})
        Paint(c);
    ExpectWindowPicture(top, "shell_folder_details");
    header->pSetConnectedContainer(nullptr);
    details->pSetConnectedContainer(nullptr);
}

// A tree of the folder's folders: each one's own folders a level deeper under it, as its
// expansion leaves them, the last one selected.
TEST_F(FolderPictures, ATreeOfRealFolders)
{
    NewFrame("Tree", 300, 240);
    RECT client{};
    GetClientRect(top, &client);
    QuelmContainer* tree = NewView(host, 14, 1, 1, 2, client);
    tree->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
    ASSERT_NE(tree->hwndGetObject(), nullptr);
    // Rows of a folder's folders after `after`, one level below `level`, recursively.
    std::vector<QuelmContainer*> stores;
    std::function<QuelmObject*(const std::string&, QuelmObject*, int)> expand =
        [&](const std::string& folder, QuelmObject* after, int level) -> QuelmObject* {
        QuelmContainer* store = NewContainer(host);
        stores.push_back(store);
        const std::string spec = WindowsPath(folder + "*.*");
        // Folders only.
        store->SetSearchSpecs(spec.c_str(), 13, "", 0, "", 0, "", 0, "", 0);
        Fill(store, spec, 13);
        for (QuelmObject* source = store->pGetFirstChild(); source; source = source->pGetNextSibling()) {
            QuelmObject* row = source->Clone(tree, after);
            row->nSetTreeLevel(level);
            row->pSetTreeObject(source);
            row->AssignImage();
            char title[1024] = {};
            row->GetTitle(title);
            // The listing's titles are lower case; the folder on disk keeps its own case.
            fs::path inner;
            for (const fs::directory_entry& e : fs::directory_iterator(Folder() / folder))
                if (e.is_directory() && strcasecmp(e.path().filename().c_str(), title) == 0)
                    inner = fs::relative(e.path(), Folder());
            bool deeper = false;
            if (!inner.empty())
                for (const fs::directory_entry& e : fs::directory_iterator(Folder() / inner))
                    deeper = deeper || e.is_directory();
            after = row;
            if (deeper) {
                row->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
                row->SetStateFlagOn(QUELM_STATE_EXPANDED);
                after = expand(inner.string() + "/", row, level + 1);
            }
        }
        return after;
    };
    QuelmObject* root = factory->NewObject(266, "", tree, nullptr);
    ASSERT_NE(root, nullptr);
    root->SetTitle(const_cast<char*>("Folder"));
    std::string rootFile = WindowsPath();
    root->SetFile(rootFile.data());
    root->AssignImage();
    root->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
    root->SetStateFlagOn(QUELM_STATE_EXPANDED);
    QuelmObject* last = expand("", root, 1);
    ASSERT_NE(last, root);
    last->SetStateFlagOn(QUELM_STATE_SELECTED);
    tree->ArrangeChildren(1, 0, 0, 0);
    SetFocus(tree->hwndGetObject());
    Paint(tree);
    ExpectWindowPicture(top, "shell_folder_tree");
    for (QuelmObject* o = tree->pGetFirstChild(); o; o = o->pGetNextSibling())
        o->pSetTreeObject(nullptr);
    for (QuelmContainer* store : stores)
        delete store;
}
