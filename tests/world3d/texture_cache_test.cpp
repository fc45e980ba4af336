// The texture cache: each picture form converted through its work file and shown on the
// texture's texels, once per name; a conversion that fails gives no texture, neither the
// work file another picture left behind.
#include <filesystem>
#include <string>
#include <vector>

#include "world3d/QuelmTextureMgr.h"
#include "TestPicture.h"
#include "kit/QuelmStreamMemory.h"
#include "texture_pictures.h"
#include "view_fixture.h"
#include "world3d/QuelmInline.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVRML.h"

namespace {

using namespace texturepictures;

// Drives the texture manager with real picture files and checks the result by reading texels back,
// then does the same through a VRML world whose pictures arrive as streams. The table below pairs
// a picture name with the work file its conversion leaves, and three of the cache tests loop over
// it, so a form added there gets the conversion, raster and failure checks together. Conversions
// are told from cache hits by removing the work file and the source picture between calls. Texture
// counts are compared with a count taken earlier in the same test, so textures that were already
// live do not matter.
struct Form {
    const char* file;  // the picture's name in the test folder
    const char* work;  // the work file of its conversion, "" for none
};

// GIF, JPEG and SGI pictures do not each have a work file of their own: GIF and JPEG both leave
// kordisa.bmp. A file left by one would pass for the output of the other unless it is removed
// between them.
const Form kForms[] = {
    {"pic.gif", "kordisa.bmp"}, {"pic.jpg", "kordisa.bmp"}, {"pic.png", "turkey.ras"},
    {"pic.bmp", ""},            {"pic.rgb", "kordisa.ras"},
};

}  // namespace

class TextureCache : public World3DTest {
protected:
    QuelmTextureMgr* Textures() { return extension->pGetQuelmTextureMgr(); }

    // The picture of the form, of the four colours or of their opposites.
    void WritePicture(const std::string& name, bool inverse = false)
    {
        // The name serves twice, as the file to write and, by its extension, as the choice of
        // encoding.
        WriteFile(name, PictureFile(name, inverse));
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(m_folder / name); }
    // Looks under WorkFolder(), where conversions leave their output, and not in m_folder, where
    // the source pictures are written.
    bool WorkExists(const std::string& name) const { return std::filesystem::exists(WorkFolder() / name); }

    // The four quarters' texels against the picture's colours.
    static void ExpectQuarters(Quelm3dHandle texture, bool inverse = false)
    {
        for (int q = 0; q < 4; ++q) {
            const Colour want = QuarterColour(q, inverse);
            // q % 2 is the column and q / 2 the row, and adding 4 lands inside an 8 x 8 quarter: q
            // = 1 reads (12, 4), q = 2 reads (4, 12). These points stay clear of the borders,
            // where a lossy form may mix neighbouring colours.
            const uint32_t texel = Quelm3DTestGetTexel(texture, (q % 2) * 8 + 4, (q / 2) * 8 + 4);
            // Red, green and blue are taken from bits 16, 8 and 0. The tolerance of 8 leaves room
            // for the loss in a JPEG and is far smaller than the distance between the quarters'
            // colours.
            EXPECT_NEAR(static_cast<int>((texel >> 16) & 0xFF), want.r, 8) << "quarter " << q;
            EXPECT_NEAR(static_cast<int>((texel >> 8) & 0xFF), want.g, 8) << "quarter " << q;
            EXPECT_NEAR(static_cast<int>(texel & 0xFF), want.b, 8) << "quarter " << q;
        }
    }
};

TEST_F(TextureCache, EachFormIsConvertedOnceForItsNameAndShownOnTheTexels)
{
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.file);
        WritePicture(form.file);
        // This name is the cache key only; the picture data comes from the path given as the first
        // argument.
        const std::string name = std::string("http://host/") + form.file;
        const int live = Quelm3DTestTextureCount();
        Quelm3dHandle texture = Textures()->GetTexture(WindowsPath(form.file).c_str(), name.c_str(), nullptr, nullptr);
        ASSERT_NE(texture, 0u);
        EXPECT_EQ(Quelm3DTestTextureCount(), live + 1);
        EXPECT_EQ(_Quelm3DGetRasterWidth(texture), 16);
        EXPECT_EQ(_Quelm3DGetRasterHeight(texture), 16);
        ExpectQuarters(texture);
        if (form.work[0]) {
            EXPECT_TRUE(WorkExists(form.work));
            // With the work file gone, its return would be the sign of another conversion, which
            // the check after the second request relies on.
            std::filesystem::remove(WorkFolder() / form.work);
        }

        // The same name in other letters, with its picture gone: the cached texture, no
        // second conversion.
        std::filesystem::remove(m_folder / form.file);
        std::string upper = name;
        // toupper is undefined for negative values, so each char goes through unsigned char first.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(Textures()->GetTexture(WindowsPath(form.file).c_str(), upper.c_str(), nullptr, nullptr), texture);
        EXPECT_EQ(Quelm3DTestTextureCount(), live + 1);
        if (form.work[0]) {
            EXPECT_FALSE(WorkExists(form.work)) << "converted a second time";
        }

        // Each of the two requests counted as a use, so two releases are needed before the texture
        // goes. Using both spellings shows that a release ignores letter case as a request does.
        Textures()->ReleaseTexture(name.c_str());
        Textures()->ReleaseTexture(upper.c_str());
        EXPECT_EQ(Quelm3DTestTextureCount(), live);
    }
}

TEST_F(TextureCache, EachFormGivesARasterToo)
{
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.file);
        // The opposite colours make a leftover normal picture fail: quarter 0 must read (25, 225,
        // 225), not (230, 30, 30).
        WritePicture(form.file, true);
        Quelm3dHandle raster = Textures()->LoadRaster(WindowsPath(form.file).c_str());
        ASSERT_NE(raster, 0u);
        ExpectQuarters(raster, true);
        // A raster is loaded without a name, so there is no entry to release and the test destroys
        // it directly.
        _Quelm3DDestroyTexture(raster);
    }
}

TEST_F(TextureCache, ATransparentGifIsMaskedAndTheNextGifTakesNoStaleMask)
{
    WriteFile("clear.gif", PictureFile("clear.gif", false, /*transparentQuarter=*/3));
    Quelm3dHandle masked = Textures()->GetTexture(WindowsPath("clear.gif").c_str(), "clear.gif", nullptr, nullptr);
    ASSERT_NE(masked, 0u);
    EXPECT_TRUE(WorkExists("kordisam.bmp"));
    // Texel (12, 12) lies in quarter 3, the transparent one, and (4, 4) in quarter 0. The top byte
    // is the alpha: 0 for masked, 255 for opaque.
    EXPECT_EQ(Quelm3DTestGetTexel(masked, 12, 12) >> 24, 0u) << "the transparent quarter";
    EXPECT_EQ(Quelm3DTestGetTexel(masked, 4, 4) >> 24, 255u);

    // The mask file of the first GIF is still on disk here, which is the state the next conversion
    // has to cope with.
    WritePicture("plain.gif");
    Quelm3dHandle plain = Textures()->GetTexture(WindowsPath("plain.gif").c_str(), "plain.gif", nullptr, nullptr);
    ASSERT_NE(plain, 0u);
    EXPECT_FALSE(WorkExists("kordisam.bmp")) << "the mask of the GIF before was removed first";
    EXPECT_EQ(Quelm3DTestGetTexel(plain, 12, 12) >> 24, 255u);
}

TEST_F(TextureCache, AFailedConversionGivesNoTextureNotTheStaleWorkFileAndIsNotCached)
{
    for (const Form& form : kForms) {
        // A form without a work file has nothing stale to leave behind.
        if (!form.work[0])
            continue;
        SCOPED_TRACE(form.file);
        // A good picture of the form leaves its work file behind.
        WritePicture(form.file);
        Quelm3dHandle good = Textures()->LoadTexture(WindowsPath(form.file).c_str());
        ASSERT_NE(good, 0u);
        _Quelm3DDestroyTexture(good);
        // Without this the later check that the file is gone would prove nothing, as it might
        // never have been there.
        ASSERT_TRUE(WorkExists(form.work));

        // A broken one of the same form: no texture, and the stale work file is gone.
        const std::string broken = std::string("broken") + std::filesystem::path(form.file).extension().string();
        // The broken file keeps the extension of the form, as in broken.gif, so the same
        // conversion is chosen and it is the content that makes it fail.
        WriteFile(broken, "not a picture at all");
        const int live = Quelm3DTestTextureCount();
        EXPECT_EQ(Textures()->GetTexture(WindowsPath(broken).c_str(), "wall", nullptr, nullptr), 0u);
        EXPECT_EQ(Quelm3DTestTextureCount(), live);
        EXPECT_FALSE(WorkExists(form.work));
        EXPECT_EQ(Textures()->LoadRaster(WindowsPath(broken).c_str()), 0u);

        // The name was not cached: a good picture under it is converted.
        const std::string again = "again" + std::filesystem::path(form.file).extension().string();
        // In opposite colours, so that the texels cannot match if the earlier good picture is
        // shown by mistake.
        WritePicture(again, true);
        Quelm3dHandle texture = Textures()->GetTexture(WindowsPath(again).c_str(), "wall", nullptr, nullptr);
        ASSERT_NE(texture, 0u);
        ExpectQuarters(texture, true);
        // The next form asks for "wall" again with a broken file; an entry still held here would
        // answer that request and hide the failure.
        Textures()->ReleaseTexture("wall");
        EXPECT_EQ(Quelm3DTestTextureCount(), live);
    }
}

namespace {

// Empties the thread's queue of kit commands and returns the URLs of the fetch requests in the
// order they were taken. Other commands are removed and dropped, so it also serves as a clean-up
// before and after a test.
std::vector<std::string> TakeFetchCommands()
{
    std::vector<std::string> out;
    MSG message;
    while (PeekMessageA(&message, nullptr, QK_WM_COMMAND_MESSAGE, QK_WM_COMMAND_MESSAGE, PM_REMOVE)) {
        // The address is turned into a string at once, and a null one becomes "(null)", since a
        // std::string must not be built from a null pointer.
        if (message.wParam == QK_CMD_RETRIEVE_URL)
            out.push_back(message.lParam ? reinterpret_cast<const char*>(message.lParam) : "(null)");
    }
    return out;
}

}  // namespace

// Starts each test with a root load context and an empty command queue, and ends it with no
// request left under the root.
class TexturedWorld : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (!QkGetRootLoadContext())
            QkSetRootLoadContext(new QuelmLoadContext(nullptr));
        // Commands left from earlier work would otherwise be taken for fetches of this test.
        TakeFetchCommands();
    }
    void TearDown() override
    {
        if (QuelmLoadContext* root = QkGetRootLoadContext()) {
            // The loop ends only because deleting a link takes it off the root's list. It runs
            // before the base TearDown, so requests go while the views still exist.
            while (QuelmLoadLink* first = root->GetFirstChild())
                delete first;
        }
        TakeFetchCommands();
        ViewTest::TearDown();
    }
};

TEST_F(TexturedWorld, EveryFormIsFetchedOnceConvertedOnceAndShownOnTwoCubes)
{
    extension->nSetHUDMode(0);
    Quelm3DContainer* view = SetUpView(320, 200);
    ShowWindow(view->hwndGetObject(), SW_SHOW);
    const char* forms[] = {"gif", "jpg", "png", "bmp", "rgb"};
    std::string world = "#VRML V1.0 ascii\nPerspectiveCamera { position 0 0 9 }\n"
                        "DirectionalLight { direction 0 0 -1 }\n";
    for (int i = 0; i < 5; ++i) {
        // The pairs stand at x = -4.8, -2.4, 0, 2.4 and 4.8. Within a Separator translations add
        // up, so the second cube is at y = 1.2 - 2.4 = -1.2, and its end keeps the shift and the
        // texture from the next pair.
        world += "Separator { Translation { translation " + std::to_string(-4.8 + 2.4 * i) +
                 " 1.2 0 } Texture2 { filename \"pic." + forms[i] + "\" } Cube {}"
                 " Translation { translation 0 -2.4 0 } Cube {} }\n";
    }
    QuelmStreamMemory stream(world.data(), static_cast<UINT>(world.size()));
    QuelmReadVrmlFromMemory(view, &stream);

    // Taken after the world is read and before a picture is delivered, so the difference at the
    // end is due to the pictures.
    const int textures = Quelm3DTestTextureCount();
    // The data of each URL asked for comes back, as the browser sends it, for both cubes.
    std::vector<std::string> asked = TakeFetchCommands();
    // Reading the world may not have posted a fetch yet; the first one is then asked for by hand.
    if (asked.empty()) {
        RequestNextInline();
        asked = TakeFetchCommands();
    }
    std::vector<std::string> delivered;
    // A delivery may lead to the next request, so the loop works in rounds until one brings none.
    // The limit of 20, tested between rounds, stops it if the same URLs are asked for again and
    // again.
    while (!asked.empty() && delivered.size() < 20) {
        for (const std::string& url : asked) {
            delivered.push_back(url);
            const std::string data = PictureFile(url);
            QuelmStreamMemory picture(const_cast<char*>(data.data()), static_cast<UINT>(data.size()));
            // StreamInline takes writable text, so it gets copies: the URL as it was asked for and
            // the full name it resolved to.
            std::string requested = url, name = "http://host/" + url;
            EXPECT_EQ(view->StreamInline(&picture, requested.data(), name.data()), 1);
        }
        asked = TakeFetchCommands();
    }
    // Each file name is used by two cubes, so one fetch per cube would give ten entries instead of
    // five.
    EXPECT_EQ(delivered, (std::vector<std::string>{"pic.gif", "pic.jpg", "pic.png", "pic.bmp", "pic.rgb"}));
    EXPECT_EQ(QkGetRootLoadContext()->GetFirstChild(), nullptr);
    EXPECT_EQ(Quelm3DTestTextureCount(), textures + 5) << "one texture for each name, shared by its two cubes";

    HWND window = view->hwndGetObject();
    InvalidateRect(window, nullptr, FALSE);
    // The paint message is handed to the view directly, as the test runs no message loop that
    // would deliver it.
    view->MessageProc(window, WM_PAINT, 0, 0);
    ExpectWindowPicture(window, "world3d_textures_each_form");
}

TEST_F(TextureCache, TheFirstFormTextInTheNameDecidesAndOtherNamesGiveNothing)
{
    // A GIF that ends in .bmp is converted as a GIF; a BMP named .gif.txt is taken for a GIF
    // and fails as one.
    WriteFile("wall.gif.bmp", PictureFile("wall.gif"));
    Quelm3dHandle gif = Textures()->LoadTexture(WindowsPath("wall.gif.bmp").c_str());
    ASSERT_NE(gif, 0u);
    // A BMP is loaded without a work file, so this file shows that the GIF conversion ran.
    EXPECT_TRUE(WorkExists("kordisa.bmp"));
    _Quelm3DDestroyTexture(gif);
    WriteFile("wall.gif.txt", PictureFile("wall.bmp"));
    EXPECT_EQ(Textures()->LoadTexture(WindowsPath("wall.gif.txt").c_str()), 0u);
    // The content is a good BMP each time, so only the name can be the cause: mixed-case form
    // text, another extension, or none at all.
    for (const char* name : {"wall.Gif", "wall.txt", "", "wall.Bmp"}) {
        WriteFile(std::string("x") + name, PictureFile("wall.bmp"));
        EXPECT_EQ(Textures()->LoadTexture(WindowsPath(std::string("x") + name).c_str()), 0u) << name;
    }
    EXPECT_EQ(Textures()->LoadTexture(nullptr), 0u);
}

TEST_F(TextureCache, ThousandEntriesSharedByUseAndReusedOnceReleased)
{
    WriteFile("wall.bmp", PictureFile("wall.bmp"));
    const std::string file = WindowsPath("wall.bmp");
    const int live = Quelm3DTestTextureCount();
    std::vector<Quelm3dHandle> cached;
    // All names load the same file, so a thousand separate textures show that the name, not the
    // path, decides what is shared.
    for (int i = 0; i < QUELM_TEXTURE_CACHE_SIZE; ++i)
        cached.push_back(Textures()->GetTexture(file.c_str(), ("t" + std::to_string(i)).c_str(), nullptr, nullptr));
    ASSERT_EQ(Quelm3DTestTextureCount(), live + 1000);
    // Entries are filled in order, so t5 sits at index 5, which the steps below depend on.
    for (int i = 0; i < QUELM_TEXTURE_CACHE_SIZE; ++i)
        ASSERT_EQ(Textures()->hGetEntry(i), cached[i]) << i;

    // The 1001st name is handed out, uncached: asked again, it is loaded again.
    Quelm3dHandle extra = Textures()->GetTexture(file.c_str(), "extra", nullptr, nullptr);
    ASSERT_NE(extra, 0u);
    Quelm3dHandle again = Textures()->GetTexture(file.c_str(), "EXTRA", nullptr, nullptr);
    EXPECT_NE(again, extra);
    EXPECT_EQ(Quelm3DTestTextureCount(), live + 1002);
    // Neither texture has an entry, so a release by name could not reach them and they are
    // destroyed directly.
    _Quelm3DDestroyTexture(extra);
    _Quelm3DDestroyTexture(again);

    // Uses are counted: a texture got twice lives until its second release.
    EXPECT_EQ(Textures()->GetTexture(file.c_str(), "T5", nullptr, nullptr), cached[5]);
    // One use from the filling loop and one from the request as "T5".
    EXPECT_EQ(Textures()->nGetUseCount(5), 2);
    Textures()->ReleaseTexture("t5");
    EXPECT_EQ(Textures()->hGetEntry(5), cached[5]);
    Textures()->ReleaseTexture("t5");
    EXPECT_EQ(Textures()->hGetEntry(5), 0u);
    EXPECT_EQ(Quelm3DTestTextureCount(), live + 999);
    // Names never cached, and no name, change nothing.
    for (const char* name : {"t5", "never", ""})
        Textures()->ReleaseTexture(name);
    Textures()->ReleaseTexture(nullptr);
    EXPECT_EQ(Quelm3DTestTextureCount(), live + 999);
    // The freed entry takes the next new texture.
    Quelm3dHandle next = Textures()->GetTexture(file.c_str(), "next", nullptr, nullptr);
    // Index 5 is the only free entry, as the other 999 are still in use.
    EXPECT_EQ(Textures()->hGetEntry(5), next);
    EXPECT_EQ(Textures()->nGetUseCount(5), 1);
}
