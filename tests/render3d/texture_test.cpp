/*
 * Reads small fixture images through the texture, raster and mask readers and checks the sizes,
 * texels and frame counts that come back, with a handle of 0 standing for a refused file. Texels
 * are compared as stored, alpha in the top byte, while two tests go further and attach a texture
 * to a square's polygons. Texture handles outlive the call that made them, so the tests that end
 * by counting textures rely on each accepted reading having been destroyed first.
 */
#include "render3d/render3d_fixture.h"

using Textures = Render3d;

TEST_F(Textures, ReadsEveryBmpAndSunRasterVariant)
{
    // Opaque texel values: alpha in the top byte, then red, green and blue. Screen pixels, as
    // Pixel gives them, are compared without the alpha byte.
    constexpr uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu, K = 0xFF000000u;
    struct Case {
        const char* file;
        int width, height;
        // The largest picture is 3 by 2, so six slots are enough; smaller cases leave the rest
        // zero, and the loops below stop at width times height before reaching them.
        uint32_t texels[6]; // row by row from the top
    } cases[] = {
        { "quad24.bmp", 2, 2, { R, G, B, W } },
        { "quad32.bmp", 2, 2, { R, G, B, W } },
        { "quad24_topdown.bmp", 2, 2, { R, G, B, W } },
        { "quad8.bmp", 2, 2, { R, G, B, W } },
        { "quad4.bmp", 2, 2, { R, G, B, W } },
        { "stripe1.bmp", 3, 1, { W, K, W } },
        { "rows24.ras", 3, 2, { R, G, B, W, K, R } },
        { "rows24_rgb.ras", 3, 2, { R, G, B, W, K, R } },
        { "rows32.ras", 3, 2, { R, G, B, W, K, R } },
        { "rows24_rle.ras", 3, 2, { R, G, B, W, K, R } },
        { "pal8.ras", 3, 1, { B, R, G } },
        { "bits1.ras", 3, 1, { K, W, K } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Quelm3dHandle t = _Quelm3DReadTexture(Data(c.file).c_str());
        // Stops the whole test on a refused file, since the size and texel calls that follow need
        // a live handle.
        ASSERT_NE(t, 0u);
        EXPECT_EQ(_Quelm3DGetRasterWidth(t), c.width);
        EXPECT_EQ(_Quelm3DGetRasterHeight(t), c.height);
        // The index is y * width + x, so in a 3 by 2 case the texel at (1, 1) is compared with
        // entry 4, which is K.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(Quelm3DTestGetTexel(t, x, y), c.texels[y * c.width + x]) << x << "," << y;
        EXPECT_EQ(_Quelm3DDestroyTexture(t), 1);
    }
}

TEST_F(Textures, LongRunsOfAByteEncodedRasterExpand)
{
    // Column 39 of the first row must still be red and column 0 of the second already green, so a
    // run expanded too short or too long shifts a colour that is checked here.
    Quelm3dHandle t = _Quelm3DReadTexture(Data("runs24_rle.ras").c_str());
    ASSERT_NE(t, 0u);
    EXPECT_EQ(Quelm3DTestGetTexel(t, 39, 0), 0xFFFF0000u);
    EXPECT_EQ(Quelm3DTestGetTexel(t, 0, 1), 0xFF00FF00u);
    EXPECT_EQ(Quelm3DTestGetTexel(t, 39, 1), 0xFF00FF00u);
}

TEST_F(Textures, RefusesMalformedFiles)
{
    const char* files[] = {
        "bmp_truncated_header.bmp", "bmp_truncated_pixels.bmp", "bmp_bad_bitcount.bmp", "bmp_huge_width.bmp",
        "bmp_palette_too_big.bmp", "bmp_offset_past_end.bmp", "bmp_rle.bmp", "ras_truncated_header.ras",
        "ras_truncated_pixels.ras", "ras_rle_truncated.ras", "ras_map_past_end.ras", "ras_bad_depth.ras",
        "ras_huge.ras", "not_an_image.bmp", "empty.ras", "does_not_exist.bmp",
    };
    // Each file goes through all three readers, because each must refuse it by answering 0.
    for (const char* f : files) {
        SCOPED_TRACE(f);
        std::string path = Data(std::string("malformed/") + f);
        EXPECT_EQ(_Quelm3DReadTexture(path.c_str()), 0u);
        EXPECT_EQ(_Quelm3DReadRaster(path.c_str()), 0u);
        EXPECT_EQ(_Quelm3DReadMaskRaster(path.c_str()), 0u);
    }
    // A refusal must also leave nothing behind: a texture allocated before the decoder gave up
    // would still be counted here.
    EXPECT_EQ(Quelm3DTestTextureCount(), 0);
    EXPECT_EQ(_Quelm3DReadTexture(nullptr), 0u);
    EXPECT_EQ(_Quelm3DReadTexture(""), 0u);
}

TEST_F(Textures, FileIsReadWholeBeforeTheCallReturns)
{
    // The kit rewrites its work files right after reading them: the texture must not care.
    std::string work = std::string(::testing::TempDir()) + "render3d_work.bmp";
    std::string source = Data("quad24.bmp");
    FILE* in = fopen(source.c_str(), "rb");
    FILE* out = fopen(work.c_str(), "wb");
    ASSERT_TRUE(in && out);
    // The character is kept in an int so that a 0xFF byte in the picture is not mistaken for EOF.
    int ch;
    while ((ch = fgetc(in)) != EOF)
        fputc(ch, out);
    // Both streams are closed before the readers open the copy; until then its last bytes may
    // still sit in the output buffer.
    fclose(in);
    fclose(out);
    Quelm3dHandle t = _Quelm3DReadTexture(work.c_str());
    Quelm3dHandle r = _Quelm3DReadRaster(work.c_str());
    // The file is gone before any texel is looked at, so a reader that put off loading would fail
    // the checks below.
    remove(work.c_str());
    ASSERT_NE(t, 0u);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(Quelm3DTestGetTexel(t, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Quelm3DTestGetTexel(r, 0, 0), 0xFFFF0000u);
}

TEST_F(Textures, WindowsFormPathsAreMapped)
{
    // Combines a drive prefix, backslashes and a file name in capitals, where the other tests name
    // the same fixture in small letters; the reading succeeds only if all three are coped with.
    std::string path = "C:" + Data("QUAD24.BMP");
    for (char& c : path)
        if (c == '/')
            c = '\\';
    EXPECT_NE(_Quelm3DReadTexture(path.c_str()), 0u);
}

TEST_F(Textures, AStripOfSquareFramesAnimates)
{
    // As a raster the picture is 4 high; as a texture it is 2 frames of height 2, and the height
    // reported is that of one frame.
    Quelm3dHandle t = _Quelm3DReadTexture(Data("anim2.bmp").c_str());
    ASSERT_NE(t, 0u);
    EXPECT_EQ(_Quelm3DGetTextureNumFrames(t), 2);
    EXPECT_EQ(_Quelm3DGetRasterHeight(t), 2);
    EXPECT_EQ(Quelm3DTestGetTexel(t, 0, 0), 0xFFFF0000u);
    _Quelm3DTextureNextFrame(t);
    EXPECT_EQ(Quelm3DTestGetTexel(t, 0, 0), 0xFF0000FFu);
    // The second step goes past the last of the two frames and must wrap round to the first, which
    // is red again.
    _Quelm3DTextureNextFrame(t);
    EXPECT_EQ(Quelm3DTestGetTexel(t, 0, 0), 0xFFFF0000u);
    // A raster is one picture, whatever its shape.
    Quelm3dHandle r = _Quelm3DReadRaster(Data("anim2.bmp").c_str());
    EXPECT_EQ(_Quelm3DGetTextureNumFrames(r), 1);
    EXPECT_EQ(_Quelm3DGetRasterHeight(r), 4);
    EXPECT_EQ(_Quelm3DGetTextureNumFrames(_Quelm3DReadTexture(Data("quad24.bmp").c_str())), 1);
}

TEST_F(Textures, MaskMakesDarkPixelsTransparent)
{
    Quelm3dHandle t = _Quelm3DReadTexture(Data("quad24.bmp").c_str());
    Quelm3dHandle m = _Quelm3DReadMaskRaster(Data("quadmask.bmp").c_str());
    // The answer is the handle passed in, so the mask is applied to that texture and no new one
    // has to be destroyed.
    EXPECT_EQ(_Quelm3DMaskTexture(t, m), t);
    EXPECT_EQ(Quelm3DTestGetTexel(t, 0, 0) >> 24, 0u);
    EXPECT_EQ(Quelm3DTestGetTexel(t, 1, 0) >> 24, 255u);
    // Zero handles are refused with 0.
    EXPECT_EQ(_Quelm3DMaskTexture(0, 0), 0u);
}

TEST_F(Textures, DestroyedTextureLeavesItsPolygonsUntextured)
{
    Quelm3dHandle t = _Quelm3DReadTexture(Data("quad24.bmp").c_str());
    Quelm3dHandle sq = Square(0, 0, 0, 1, 0, 1, 0);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(sq, t);
    _Quelm3DAddShapeToScene(scene, sq);
    EXPECT_EQ(_Quelm3DDestroyTexture(t), 1);
    // A second destroy of the same handle must be recognised as stale and answer 0.
    EXPECT_EQ(_Quelm3DDestroyTexture(t), 0);
    Quelm3dTestMaterial m;
    Quelm3DTestGetPolygonMaterial(sq, 0, &m);
    // The polygon was given the texture before it was destroyed, so its material must now report 0
    // rather than the dead handle; the frame then shows the square's plain green.
    EXPECT_EQ(m.texture, 0u);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0x00FF00u);
}

TEST_F(Textures, ShapeSetTextureFindsATextureByItsFileName)
{
    std::string file = Data("quad24.bmp");
    Quelm3dHandle t = _Quelm3DReadTexture(file.c_str());
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(_Quelm3DShapeSetTexture(sq, file.c_str()), 1);
    Quelm3dTestMaterial m;
    Quelm3DTestGetPolygonMaterial(sq, 0, &m);
    EXPECT_EQ(m.texture, t);
    EXPECT_EQ(_Quelm3DShapeSetTexture(sq, "unknown.bmp"), 0);
    // Read again, the file names its latest reading, and the earlier one once that is gone.
    Quelm3dHandle again = _Quelm3DReadTexture(file.c_str());
    Quelm3dHandle third = _Quelm3DReadTexture(file.c_str());
    // Newest first: each pass checks which reading the name finds and then destroys it, so the
    // next lookup has to fall back to the one read before it.
    for (Quelm3dHandle expected : { third, again, t }) {
        EXPECT_EQ(_Quelm3DShapeSetTexture(sq, file.c_str()), 1);
        Quelm3DTestGetPolygonMaterial(sq, 0, &m);
        EXPECT_EQ(m.texture, expected);
        _Quelm3DDestroyTexture(expected);
    }
}

TEST_F(Textures, SurvivesEveryTruncationAndByteChange)
{
    // Each valid fixture cut at every length and with each byte changed: decoders either
    // answer a texture of the header's size or refuse; they never read outside the file.
    const char* files[] = { "quad24.bmp", "quad8.bmp", "quad4.bmp", "stripe1.bmp", "rows24.ras", "rows24_rle.ras", "pal8.ras" };
    std::string work = std::string(::testing::TempDir()) + "render3d_mutant";
    for (const char* name : files) {
        SCOPED_TRACE(name);
        FILE* in = fopen(Data(name).c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::vector<unsigned char> bytes;
        int ch;
        while ((ch = fgetc(in)) != EOF)
            bytes.push_back((unsigned char)ch);
        fclose(in);
        // Writes the bytes to the work file and reads it back. Either answer is accepted, but a
        // texture must have a positive width, and it is destroyed at once so that the final count
        // can be zero.
        auto attempt = [&](const std::vector<unsigned char>& data) {
            FILE* out = fopen(work.c_str(), "wb");
            // An empty vector may have a null data pointer, so the write is skipped; opening with
            // "wb" has already emptied the file.
            if (!data.empty())
                fwrite(data.data(), 1, data.size(), out);
            fclose(out);
            Quelm3dHandle t = _Quelm3DReadTexture(work.c_str());
            if (t) {
                EXPECT_GT(_Quelm3DGetRasterWidth(t), 0);
                _Quelm3DDestroyTexture(t);
            }
        };
        // Lengths run from 0 to one byte short of the whole, so the empty file is tried and the
        // intact one is not.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            attempt(std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(cut)));
        for (size_t i = 0; i < bytes.size(); ++i)
            for (unsigned char v : { 0x00, 0x7F, 0x80, 0xFF }) {
                // A fresh copy each time keeps the damage to one byte. A fixture of 70 bytes would
                // give 70 cuts and 280 changed files.
                std::vector<unsigned char> changed = bytes;
                changed[i] = v;
                attempt(changed);
            }
    }
    remove(work.c_str());
    EXPECT_EQ(Quelm3DTestTextureCount(), 0);
}
