// A button's bitmap names and their list in the object link: parsing, storing on save,
// loading through the image cache, and what a clone shares.
#include <cctype>
#include <cstring>

#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmXImageCache.h"
#include "picture/QuelmPicture.h"
#include "SessionFixture.h"

namespace {

// A button whose recommended image file is set by the test.
class RecommendingButton : public QuelmButton {
public:
    using QuelmButton::QuelmButton;
    // An empty recommended string writes just the terminator, so a button for which the test sets
    // nothing recommends no file.
    void GetRecommendedImageFile(char* buffer) override { std::strcpy(buffer, recommended.c_str()); }
    std::string recommended;
};

class ButtonBitmaps : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        panel = NewPanel();
        // The image area is 13 by 13 pixels (23 - 10), and the title starts 3 pixels to its right.
        button = NewControl(panel, 16, "Box", RECT{10, 10, 23, 23}, RECT{26, 10, 90, 23});
    }
    // The link is returned as a std::string so that the tests compare its text and not the address
    // of a buffer.
    std::string Link(QuelmObject* object)
    {
        char text[1024];
        object->GetObjectLink(text);
        return text;
    }
    // The eight names in key order.
    std::vector<std::string> Names(QuelmButton* b)
    {
        // The position in this table is the key less one: the normal name has key 1, the disabled
        // pressed name key 6, the small pressed name key 8. The expected vectors in the tests rely
        // on this order.
        void (QuelmButton::*getters[])(char*) = {
            &QuelmButton::GetNormalName,   &QuelmButton::GetPressedName,         &QuelmButton::GetCheckedName,
            &QuelmButton::GetPressedCheckedName, &QuelmButton::GetDisabledName, &QuelmButton::GetDisabledPressedName,
            &QuelmButton::GetSmallName,    &QuelmButton::GetSmallPressedName,
        };
        std::vector<std::string> names;
        for (auto getter : getters) {
            // The buffer starts with a marker, so a getter that writes nothing for an unset name
            // shows up as "unchanged" and not as an empty name.
            char text[1024] = "unchanged";
            (b->*getter)(text);
            names.push_back(text);
        }
        return names;
    }
    // GetObjectA returns 0 for a handle that is no living GDI object, so this also tells a deleted
    // bitmap from a usable one, which a null check alone would not.
    static bool IsBitmap(HBITMAP bitmap)
    {
        BITMAP info{};
        return bitmap && GetObjectA(bitmap, sizeof info, &info) != 0;
    }
    QuelmContainer* panel = nullptr;
    QuelmButton* button = nullptr;
};

TEST_F(ButtonBitmaps, TheListSetsTheNamesOfKeysOneToEight)
{
    // A name stands before its semicolon and its key is the digit after it. In
    // "A.BMP;1B.BMP;2C.BMP;9" A.BMP gets key 1 and B.BMP key 2, while C.BMP is dropped because 9
    // is no key. Key 0, a letter after the semicolon, and a last name without a key are dropped as
    // well, and ";1" gives key 1 an empty name.
    const struct {
        const char* link;
        std::vector<std::string> names;
    } cases[] = {
        {"A.BMP;1B.BMP;2C.BMP;9", {"A.BMP", "B.BMP", "", "", "", "", "", ""}},
        {"n;1p;2c;3pc;4d;5dp;6s;7sp;8", {"n", "p", "c", "pc", "d", "dp", "s", "sp"}},
        {"zero;0nine;9x;x", {"", "", "", "", "", "", "", ""}},
        {"CHECKCLR;1CHECKCHK;3tail;", {"CHECKCLR", "", "CHECKCHK", "", "", "", "", ""}},
        {"no semicolon", {"", "", "", "", "", "", "", ""}},
        {";1last;7", {"", "", "", "", "", "", "last", ""}},
        {"", {"", "", "", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        // Each list gets a new button, so a name set by the list before cannot pass for a result
        // of this one.
        QuelmButton fresh(16, panel, nullptr, manager);
        fresh.SetObjectLink(const_cast<char*>(c.link));
        fresh.ParseBitmapList();
        EXPECT_EQ(Names(&fresh), c.names) << c.link;
    }
}

TEST_F(ButtonBitmaps, SavingStoresTheNamesWithoutFoldersInKeyOrder)
{
    // The names are set out of key order, small before normal, so the order in the stored list
    // must come from the keys and not from the calls.
    button->SetSmallName(const_cast<char*>("C:\\art\\small.bmp"));
    button->SetNormalName(const_cast<char*>("C:\\art\\deep\\up.bmp"));
    button->SetPressedName(const_cast<char*>("down.bmp"));
    button->SetDisabledPressedName(const_cast<char*>("\\grey.bmp"));
    QuelmStreamHugeMemory stream(0, 1000);
    EXPECT_EQ(button->StreamOut(&stream), 0);
    // StreamOut has rewritten the object link. Each path is cut after its last backslash, and the
    // key follows the semicolon: down.bmp is the pressed name, hence ";2", and grey.bmp the
    // disabled pressed one, hence ";6". Keys 3, 4, 5 and 8 have no name and leave no entry.
    EXPECT_EQ(Link(button), "up.bmp;1down.bmp;2grey.bmp;6small.bmp;7");
    EXPECT_GT(stream.lGetStreamSize(), 0);
    // Read back, the list gives the same names, without their folders.
    QuelmButton copy(16, panel, nullptr, manager);
    char link[1024];
    button->GetObjectLink(link);
    copy.SetObjectLink(link);
    copy.ParseBitmapList();
    EXPECT_EQ(Names(&copy), (std::vector<std::string>{"up.bmp", "down.bmp", "", "", "", "grey.bmp", "small.bmp", ""}));
}

TEST_F(ButtonBitmaps, AButtonWithoutNamesLeavesItsObjectLinkAloneOnSave)
{
    // The link can hold something other than a bitmap list. With no names to store, saving must
    // not overwrite it with an empty list.
    button->SetObjectLink(const_cast<char*>("http://somewhere/else"));
    QuelmStreamHugeMemory stream(0, 1000);
    button->StreamOut(&stream);
    EXPECT_EQ(Link(button), "http://somewhere/else");
    // An emptied name drops out of the list.
    button->SetNormalName(const_cast<char*>("up.bmp"));
    button->SetNormalName(const_cast<char*>(""));
    // An emptied name goes back to string index 0, the value that stands for no name here, so the
    // store that follows finds nothing to write.
    EXPECT_EQ(button->nGetNormalNameStrIndex(), 0);
    button->StoreBitmapList();
    EXPECT_EQ(Link(button), "http://somewhere/else");
}

TEST_F(ButtonBitmaps, AssignImageLoadsTheListedResourceBitmapsInAWindowedContainer)
{
    // Keys 6 and 8 are left out on purpose: their handles must stay null while the six listed ones
    // are loaded.
    button->SetObjectLink(const_cast<char*>("CHECKCLR;1CHKCLRET;2CHECKCHK;3CHKCHKET;4RADIOCLR;5RADIOCHK;7"));
    button->AssignImage();
    for (HBITMAP b : {button->hGetNormalBitmap(), button->hGetPressedBitmap(), button->hGetCheckedBitmap(),
                      button->hGetPressedCheckedBitmap(), button->hGetDisabledBitmap(), button->hGetSmallBitmap()})
        EXPECT_TRUE(IsBitmap(b));
    EXPECT_EQ(button->hGetDisabledPressedBitmap(), nullptr);
    EXPECT_EQ(button->hGetSmallPressedBitmap(), nullptr);
    BITMAP info{};
    GetObjectA(button->hGetNormalBitmap(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 13);
    EXPECT_EQ(info.bmHeight, 13);
    GetObjectA(button->hGetSmallBitmap(), sizeof info, &info);
    // The small bitmap is 12 pixels wide against 13 for the normal one, which shows that key 7 was
    // loaded from its own name and is not a copy of the normal handle.
    EXPECT_EQ(info.bmWidth, 12);
    // Names the cache cannot load leave zero handles.
    QuelmButton missing(16, panel, nullptr, manager);
    // One name is no resource and the other is a path to a file that is not there, so both ways of
    // failing are covered.
    missing.SetObjectLink(const_cast<char*>("NOSUCHBITMAP;1C:\\nowhere\\none.bmp;2"));
    missing.AssignImage();
    EXPECT_EQ(missing.hGetNormalBitmap(), nullptr);
    EXPECT_EQ(missing.hGetPressedBitmap(), nullptr);
}

TEST_F(ButtonBitmaps, AssignImageLoadsNothingInAContainerWithoutAWindowType)
{
    auto* plain = static_cast<QuelmContainer*>(factory->NewObject(QK_CLASSID_CONTAINER, "", host, nullptr));
    plain->nSetWindowType(QK_WINDOW_NONE);
    QuelmButton inside(16, plain, nullptr, manager);
    inside.SetObjectLink(const_cast<char*>("CHECKCLR;1"));
    inside.AssignImage();
    EXPECT_EQ(inside.hGetNormalBitmap(), nullptr);
    // The index is 0 too, so in such a container the list is not even parsed into names, let alone
    // loaded.
    EXPECT_EQ(inside.nGetNormalNameStrIndex(), 0);
}

TEST_F(ButtonBitmaps, ARecommendedBmpImageIsTheNormalAndPressedName)
{
    const std::string file = WindowsPath("face.bmp");
    HDC screen = GetDC(nullptr);
    HBITMAP art = CreateCompatibleBitmap(screen, 9, 7);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(WriteBmpFromHandle(file.c_str(), art), 0);
    // The handle is deleted once the file is written, so what the button shows later can only come
    // from the file.
    DeleteObject(art);
    RecommendingButton face(16, panel, nullptr, manager);
    face.recommended = file;
    face.AssignImage();
    EXPECT_TRUE(IsBitmap(face.hGetNormalBitmap()));
    // Both names are the same file, and the cache hands out one handle for one name, so the two
    // handles are equal.
    EXPECT_EQ(face.hGetNormalBitmap(), face.hGetPressedBitmap());
    // The name is kept in upper case, so the expected path is raised too. The cast to unsigned
    // char is needed because toupper is undefined for negative char values.
    std::string upper = file;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Names(&face)[0], upper);
    EXPECT_EQ(Names(&face)[1], upper);
    // A recommended file of another kind names nothing.
    RecommendingButton other(16, panel, nullptr, manager);
    other.recommended = WindowsPath("face.gif");
    other.AssignImage();
    EXPECT_EQ(other.nGetNormalNameStrIndex(), 0);
    EXPECT_EQ(other.hGetNormalBitmap(), nullptr);
}

TEST_F(ButtonBitmaps, LoadingAgainReleasesThePairFirst)
{
    QuelmXImageCache* images = resources->pGetImageCache();
    button->SetNormalName(const_cast<char*>("RADIOCLR"));
    button->LoadNormalBitmaps();
    HBITMAP first = button->hGetNormalBitmap();
    ASSERT_TRUE(IsBitmap(first));
    // The only use is released before the load, so the bitmap is loaded anew.
    button->LoadNormalBitmaps();
    HBITMAP second = button->hGetNormalBitmap();
    EXPECT_TRUE(IsBitmap(second));
    // The new bitmap may be given the old handle value. In that case the old handle cannot be
    // looked up apart from the new one, and null is asked for instead, which has no name either
    // way.
    EXPECT_EQ(images->GetBitMapName(first == second ? nullptr : first), nullptr);
    // A second holder of the same name shares it; the reload keeps one use for each.
    QuelmButton other(16, panel, nullptr, manager);
    other.SetNormalName(const_cast<char*>("RADIOCLR"));
    other.LoadNormalBitmaps();
    EXPECT_EQ(other.hGetNormalBitmap(), second);
    // While the first button still holds its use, releasing this one does not empty the cache
    // entry, so the reload finds the same handle again.
    other.LoadNormalBitmaps();
    EXPECT_EQ(other.hGetNormalBitmap(), second);
    // Two buttons hold one use each. After the first removal the name is still known, after the
    // second it is gone; a reload that leaked a use would keep it alive here.
    images->RemoveBitMapFromCache(second);
    EXPECT_NE(images->GetBitMapName(second), nullptr);
    images->RemoveBitMapFromCache(second);
    EXPECT_EQ(images->GetBitMapName(second), nullptr);
    // Both uses were given back by hand above, so the buttons must not keep the dead handle until
    // they are destroyed.
    button->hSetNormalBitmap(nullptr);
    other.hSetNormalBitmap(nullptr);
}

TEST_F(ButtonBitmaps, AClonesSharesTheBitmapsAndNamesButNotTheState)
{
    button->SetObjectLink(const_cast<char*>("CHECKCLR;1CHECKCHK;3"));
    button->AssignImage();
    button->SetStateFlagOn(QUELM_STATE_CHECKED | QUELM_STATE_PRESSED);
    button->cSetFieldSpecifier('7');
    button->nSetControlID(12);
    auto* clone = static_cast<QuelmButton*>(button->Clone(panel, button));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->nGetClassID(), QK_CLASSID_BUTTON);
    EXPECT_EQ(clone->pGetPreviousSibling(), button);
    EXPECT_EQ(clone->hGetNormalBitmap(), button->hGetNormalBitmap());
    EXPECT_EQ(clone->hGetCheckedBitmap(), button->hGetCheckedBitmap());
    EXPECT_EQ(Names(clone), Names(button));
    EXPECT_NE(clone->nGetNormalNameStrIndex(), 0);
    // The checked and pressed flags are not copied, whereas the field specifier and the control ID
    // are.
    EXPECT_EQ(clone->nGetState() & (QUELM_STATE_CHECKED | QUELM_STATE_PRESSED), 0u);
    EXPECT_EQ(clone->cGetFieldSpecifier(), '7');
    EXPECT_EQ(clone->nGetControlID(), 12u);
    // The original goes; the clone's bitmaps stay, for it holds uses of its own.
    HBITMAP normal = clone->hGetNormalBitmap();
    // The fixture's pointer dangles from here on, so nothing below may use it.
    delete button;
    EXPECT_TRUE(IsBitmap(normal));
    EXPECT_NE(resources->pGetImageCache()->GetBitMapName(normal), nullptr);
    delete clone;
    // The clone held the last use, so the cache forgets the bitmap with it.
    EXPECT_EQ(resources->pGetImageCache()->GetBitMapName(normal), nullptr);
}

TEST_F(ButtonBitmaps, TheFieldSpecifierIsTheControlsOwn)
{
    EXPECT_EQ(button->cGetFieldSpecifier(), 0);
    button->cSetFieldSpecifier(3);
    EXPECT_EQ(button->cGetFieldSpecifier(), 3);
    QuelmObject* plain = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", panel, nullptr);
    plain->cSetFieldSpecifier(3);
    // An object that is no control ignores the setter and answers with the character '0', not the
    // number 0 that a new button gives.
    EXPECT_EQ(plain->cGetFieldSpecifier(), '0');
}

}  // namespace
