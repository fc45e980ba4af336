// A container listing a real directory: the pictures its entries get by what they are,
// as named and as painted, and the dates and times of the details view.
#include <ctime>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>

#include "kit/QuelmXImageCache.h"
#include "SessionFixture.h"
#include "TestPicture.h"

namespace {

class Listing : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        manager->pSetSessionContainer(host);
        std::filesystem::create_directories(m_folder / "listing" / "docs");
        for (const char* name : {"tool.exe", "setup.bat", "notes.txt"})
            std::ofstream(m_folder / "listing" / name) << "12345";
    }
    void TearDown() override
    {
        manager->pSetSessionContainer(nullptr);
        ShellSessionTest::TearDown();
    }

    // A panel of the given icon size listing the directory.
    QuelmContainer* List(int icons, int text = 1, int view = 2)
    {
        QuelmContainer* panel = NewPanel(icons, text);
        panel->nSetViewType(view);
        const std::string spec = WindowsPath("listing") + "\\*.*";
        panel->SetSearchSpecs(spec.c_str(), 1, "", 0, "", 0, "", 0, "", 0);
        panel->Fill(nullptr);
        panel->ArrangeChildren(1, 0, 0, 0);
        return panel;
    }

    static std::map<std::string, QuelmObject*> ByTitle(QuelmContainer* panel)
    {
        std::map<std::string, QuelmObject*> children;
        for (QuelmObject* child = panel->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            char title[1024] = {};
            child->GetTitle(title);
            children[title] = child;
        }
        return children;
    }

    // Counts the pixels of the icon's opaque part (its top-left size x size) that the
    // screen shows otherwise where the object draws it, at `inset` inside its image area;
    // -1 when nothing there is opaque.
    int IconPixelsDiffering(QuelmObject* object, HICON icon, int size, POINT inset)
    {
        return IconPixelsDifferingOnScreen(object->hwndGetPaintWindow(), *object->rcGetImageArea(), icon, size, inset);
    }
};

TEST_F(Listing, DirectoriesAndProgramsShowTheirOwnPictures)
{
    QuelmXImageCache* cache = resources->pGetImageCache();
    const struct {
        int icons;
        int size;
        POINT inset;
        std::map<std::string, const char*> expected;
    } cases[] = {
        {1, 16, {3, 2}, {{"docs", "QUELMMFOLDER"}, {"tool.exe", "QUELMMPROGRAM"}, {"setup.bat", "QUELMMPROGRAM"},
                 {"notes.txt", "QUELMMDATA"}}},
        {2, 32, {4, 4}, {{"docs", "QUELMFOLDER"}, {"tool.exe", "QUELMPROG"}, {"setup.bat", "QUELMPROG"},
                 {"notes.txt", "QUELMDATA"}}},
    };
    for (const auto& c : cases) {
        QuelmContainer* panel = List(c.icons);
        const auto children = ByTitle(panel);
        ASSERT_EQ(children.size(), c.expected.size()) << c.icons;
        UpdateWindow(panel->hwndGetObject());
        panel->Paint(QK_PAINT_FULL, nullptr, nullptr);
        for (const auto& [title, name] : c.expected) {
            ASSERT_TRUE(children.count(title)) << title;
            QuelmObject* child = children.at(title);
            char recommended[1024] = {};
            child->GetRecommendedImageFile(recommended);
            EXPECT_STREQ(recommended, name) << title << " with icons " << c.icons;
            HICON icon = cache->AddIconToCache(name, 0);
            EXPECT_EQ(child->hGetImage(), icon) << title << " with icons " << c.icons;
            EXPECT_EQ(IconPixelsDiffering(child, icon, c.size, c.inset), 0) << title << " as painted with icons " << c.icons;
            cache->RemoveIconFromCache(icon);
        }
        delete panel;
    }
}

TEST_F(Listing, TheDetailsShowEachEntrysLastWrite)
{
    // 1999-12-31 23:58:31 on this machine's clock, with the offset the platform applies now.
    std::tm civil{};
    civil.tm_year = 99;
    civil.tm_mon = 11;
    civil.tm_mday = 31;
    civil.tm_hour = 23;
    civil.tm_min = 58;
    civil.tm_sec = 31;
    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const time_t written = timegm(&civil) - local.tm_gmtoff;
    const timespec times[2] = {{written, 0}, {written, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (m_folder / "listing" / "notes.txt").c_str(), times, 0), 0);

    QuelmContainer* panel = List(1, 2, 3);
    const auto children = ByTitle(panel);
    ASSERT_TRUE(children.count("notes.txt"));
    QuelmObject* notes = children.at("notes.txt");
    EXPECT_EQ(notes->uGetDate(), static_cast<UINT>(((1999 - 1980) << 9) | (12 << 5) | 31));
    EXPECT_EQ(notes->uGetTime(), static_cast<UINT>((23 << 11) | (58 << 5) | 15));
    char date[1024] = {};
    char time[1024] = {};
    notes->GetFieldText(4, date);
    notes->GetFieldText(5, time);
    // The platform's short date and time as win.ini leaves them by default.
    EXPECT_STREQ(date, "12-31-99");
    EXPECT_STREQ(time, "23:58");
    delete panel;
}

}  // namespace
