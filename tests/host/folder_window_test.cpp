// A folder in a kit frame window, as vokfolder shows it: a directory of fixed contents in
// each view, and a layout, as pictures; and what a change of fonts leaves standing: the
// caption, the objects and their pictures, the header bar of the details view, the
// selection, the dates, and a folder left as it was.
#include "host/FolderWindow.h"
#include "TestPicture.h"
#include "TestSession.h"
#include "test_site.h"

#include "kit/QuelmContainer.h"
#include "kit/QuelmXImageCache.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

struct Dated {
    const char* name;
    int year, month, day, hour, minute, second;
};

// The last writes the fixture's entries are given, on this machine's clock.
constexpr Dated kWritten[] = {
    {"docs", 1999, 12, 31, 23, 58, 30},      {"music", 2001, 9, 9, 1, 46, 40},
    {"notes.txt", 2024, 2, 29, 8, 7, 10},    {"report.doc", 1998, 7, 4, 12, 0, 0},
    {"setup.bat", 1995, 3, 15, 9, 30, 0},    {"tool.exe", 1994, 11, 1, 17, 45, 20},
};

// The time_t at which this machine's clock shows the civil time, with the offset from UTC
// that the platform applies to every file time (the present one).
time_t LocalCivil(const Dated& d)
{
    std::tm civil{};
    civil.tm_year = d.year - 1900;
    civil.tm_mon = d.month - 1;
    civil.tm_mday = d.day;
    civil.tm_hour = d.hour;
    civil.tm_min = d.minute;
    civil.tm_sec = d.second;
    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return timegm(&civil) - local.tm_gmtoff;
}

std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string() + " " +
                     std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    return names;
}

class FolderWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        Win32TestUseManualClock(0);
        m_root = hosttest::MakeTestFolder("folderwindow");
        m_folder = m_root / "folder";
        fs::copy(fs::path(VOK_TEST_DATA) / "host" / "folder", m_folder, fs::copy_options::recursive);
        for (const Dated& d : kWritten) {
            const timespec times[2] = {{LocalCivil(d), 0}, {LocalCivil(d), 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, (m_folder / d.name).c_str(), times, 0), 0) << d.name;
        }
        ASSERT_TRUE(m_kit.StartReal("quelmkit.ini"));
        m_session = m_kit.manager;
    }
    void TearDown() override
    {
        m_kit.Stop();
        m_session = nullptr;
        fs::remove_all(m_root);
        Win32TestReset();
    }

    host::FolderWindow Open(const fs::path& path, const char* view, int width = 480, int height = 320)
    {
        host::Result<host::FolderPath> checked = host::CheckFolderPath(path.string());
        EXPECT_TRUE(checked.ok()) << checked.error();
        const host::FolderView* chosen = host::FindFolderView(view);
        EXPECT_NE(chosen, nullptr) << view;
        if (!checked.ok() || !chosen)
            return {};
        host::Result<host::FolderWindow> shown = host::OpenFolderWindow(m_session, checked.value(), *chosen, width,
                                                                        height);
        EXPECT_TRUE(shown.ok()) << shown.error();
        return shown.ok() ? shown.value() : host::FolderWindow{};
    }

    static std::map<std::string, QuelmObject*> ByTitle(QuelmContainer* folder)
    {
        std::map<std::string, QuelmObject*> children;
        for (QuelmObject* child = folder->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            char title[1024] = {};
            child->GetTitle(title);
            children[title] = child;
        }
        return children;
    }

    // The pixels of the icon's opaque top-left size x size that the screen shows otherwise
    // at `inset` inside the object's image area; -1 when nothing there is opaque.
    static int IconPixelsDiffering(QuelmObject* object, HICON icon, int size, POINT inset)
    {
        return IconPixelsDifferingOnScreen(object->hwndGetPaintWindow(), *object->rcGetImageArea(), icon, size, inset);
    }

    // Screen pixels of the colour inside the object's title area.
    static int TitlePixelsOf(QuelmObject* object, COLORREF colour)
    {
        const RECT* area = object->rcGetTitleArea();
        POINT corner{area->left, area->top};
        ClientToScreen(object->hwndGetPaintWindow(), &corner);
        int found = 0;
        for (int y = 0; y < area->bottom - area->top; ++y)
            for (int x = 0; x < area->right - area->left; ++x)
                found += Win32TestGetScreenPixel(corner.x + x, corner.y + y) == colour;
        return found;
    }

    fs::path m_root;
    fs::path m_folder;
    TestSession m_kit;
    QuelmSessionMgr* m_session = nullptr;
};

// Each view in a session of its own, on a fresh screen.
struct ViewCase {
    const char* view;
    int objects;
};

class FolderViews : public FolderWindows, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(FolderViews, ADirectoryAsAPicture)
{
    host::FolderWindow shown = Open(m_folder, GetParam().view);
    ASSERT_NE(shown.window, nullptr);
    EXPECT_EQ(shown.objects, GetParam().objects);
    ExpectWindowPicture(shown.window, std::string("vokfolder_") + GetParam().view);
}

INSTANTIATE_TEST_SUITE_P(EachView, FolderViews,
                         ::testing::Values(ViewCase{"large", 6}, ViewCase{"small", 6}, ViewCase{"list", 6},
                                           ViewCase{"details", 6}, ViewCase{"tree", 2}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.view); });

TEST_F(FolderWindows, ALayoutAsAPicture)
{
    const fs::path layout = fs::current_path() / "data" / "layouts" / "arrange.flr";
    ASSERT_TRUE(fs::exists(layout)) << layout;
    const std::string before = [&] {
        std::ifstream in(layout, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    host::FolderWindow shown = Open(layout, "large");
    ASSERT_NE(shown.window, nullptr);
    char caption[64] = {};
    GetWindowTextA(shown.window, caption, sizeof caption);
    EXPECT_STREQ(caption, "Arranged");
    EXPECT_EQ(shown.objects, 6);
    ExpectWindowPicture(shown.window, "vokfolder_layout");
    std::ifstream in(layout, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the layout is left as it was";
}

TEST_F(FolderWindows, TheWindowShowsWhatTheFolderHolds)
{
    const std::set<std::string> before = Listing(m_folder);
    QuelmXImageCache* cache = m_session->pGetQuelmResourceMgr()->pGetImageCache();
    const struct {
        const char* view;
        int size;
        POINT inset;
        bool header;
    } views[] = {{"large", 32, {4, 4}, false}, {"details", 16, {3, 2}, true}};
    for (const auto& v : views) {
        host::FolderWindow shown = Open(m_folder, v.view);
        ASSERT_NE(shown.window, nullptr);
        char caption[64] = {};
        GetWindowTextA(shown.window, caption, sizeof caption);
        EXPECT_STREQ(caption, "folder") << v.view;
        EXPECT_TRUE(GetWindowLongA(shown.window, GWL_STYLE) & WS_CAPTION) << "a frame window of its own";

        // The header bar shows in the details view only.
        QuelmContainer* header = shown.folder->pGetConnectedContainer();
        ASSERT_NE(header, nullptr) << v.view;
        EXPECT_EQ(IsWindowVisible(header->hwndGetObject()) != 0, v.header) << v.view;

        const auto children = ByTitle(shown.folder);
        // The large and the small picture of each entry.
        const std::map<std::string, std::pair<const char*, const char*>> pictures = {
            {"docs", {"QUELMFOLDER", "QUELMMFOLDER"}},  {"music", {"QUELMFOLDER", "QUELMMFOLDER"}},
            {"notes.txt", {"QUELMDATA", "QUELMMDATA"}}, {"report.doc", {"QUELMDATA", "QUELMMDATA"}},
            {"setup.bat", {"QUELMPROG", "QUELMMPROGRAM"}}, {"tool.exe", {"QUELMPROG", "QUELMMPROGRAM"}},
        };
        ASSERT_EQ(children.size(), pictures.size()) << v.view;
        for (const auto& [title, names] : pictures) {
            ASSERT_TRUE(children.count(title)) << title;
            HICON icon = cache->AddIconToCache(const_cast<char*>(v.size == 32 ? names.first : names.second), 0);
            EXPECT_EQ(IconPixelsDiffering(children.at(title), icon, v.size, v.inset), 0) << title << " in " << v.view;
            cache->RemoveIconFromCache(icon);
        }

        // The first object is selected, and its title shows it.
        QuelmObject* first = shown.folder->pGetFirstChild();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->nGetState() & QUELM_STATE_SELECTED);
        EXPECT_GT(TitlePixelsOf(first, GetSysColor(COLOR_HIGHLIGHT)), 20) << v.view;
        DestroyWindow(shown.window);
    }
    EXPECT_EQ(Listing(m_folder), before) << "nothing is written into the folder";
}

TEST_F(FolderWindows, TheDetailsGiveEachEntrysLastWrite)
{
    host::FolderWindow shown = Open(m_folder, "details");
    ASSERT_NE(shown.folder, nullptr);
    const auto children = ByTitle(shown.folder);
    const struct {
        const char* title;
        const char* size;
        const char* date;
        const char* time;
    } rows[] = {
        {"docs", "0", "12-31-99", "23:58"},     {"notes.txt", "51", "2-29-24", " 8:07"},
        {"report.doc", "31", "7-4-98", "12:00"}, {"tool.exe", "2", "11-1-94", "17:45"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(children.count(row.title)) << row.title;
        QuelmObject* object = children.at(row.title);
        char text[1024] = {};
        object->GetFieldText(3, text);
        EXPECT_STREQ(text, row.size) << row.title;
        object->GetFieldText(4, text);
        EXPECT_STREQ(text, row.date) << row.title;
        object->GetFieldText(5, text);
        EXPECT_STREQ(text, row.time) << row.title;
    }
}

TEST_F(FolderWindows, OnlyDirectoriesAndLayoutsAreFolders)
{
    std::ofstream(m_root / "plain.txt") << "text";
    mkfifo((m_root / "pipe.flr").c_str(), 0600);
    const struct {
        fs::path path;
        const char* why;
    } cases[] = {
        {m_root / "absent", "no such file or directory"},
        {m_root / "plain.txt", "not a folder (a directory or a .flr layout)"},
        {m_root / "pipe.flr", "not a folder (a directory or a .flr layout)"},
        {m_root / std::string(300, 'd'), "File name too long"},
    };
    for (const auto& c : cases) {
        host::Result<host::FolderPath> checked = host::CheckFolderPath(c.path.string());
        ASSERT_FALSE(checked.ok()) << c.path;
        EXPECT_EQ(checked.error(), c.why) << c.path;
    }
    fs::create_directories(m_root / std::string(200, 'd') / std::string(60, 'e'));
    host::Result<host::FolderPath> deep = host::CheckFolderPath((m_root / std::string(200, 'd') / std::string(60, 'e')).string());
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error(), "the path is too long for the kit");

    host::Result<host::FolderPath> trailing = host::CheckFolderPath(m_folder.string() + "/");
    ASSERT_TRUE(trailing.ok()) << trailing.error();
    EXPECT_EQ(trailing.value().absolute.filename(), "folder");
    EXPECT_TRUE(trailing.value().directory);
    EXPECT_EQ(host::FindFolderView("huge"), nullptr);
}

}  // namespace
