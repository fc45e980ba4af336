/*
 * Runs the picture and gzip converters from end to end, from file to file and from stream to
 * stream. The fixture supplies a scratch directory and resets the Win32 layer; tests write an
 * input there, pass Windows-style paths to a converter, then read the output back and check its
 * size and bytes. The work path and the gzip output limit are static settings shared by the whole
 * process, so they are put back after each test. Much of the checking concerns failure: which code
 * comes back, and what is left on disk.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmStreamMemory.h"
#include "kit/QuelmConverterSettings.h"
#include "picture/GzipInflater.h"
#include "picture/QuelmPicture.h"
#include "win32/testing.h"
#include "picture_files.h"
#include "test_images.h"

using testimages::BE32;
using testimages::LE32;

namespace {

class Converters : public testing::Test {
protected:
    void SetUp() override { Win32TestReset(); }
    // The settings outlive the fixture, so a path or limit set by one test would otherwise change
    // how the next one behaves.
    void TearDown() override
    {
        QuelmConverterSettings::SetWorkPath("");
        QuelmConverterSettings::SetGzipOutputLimit(picture::kDefaultGzipOutputLimit);
    }

    ScratchDir dir;
};

std::string Rgb5x3Png()
{
    testimages::PngSpec spec;
    spec.width = 5;
    spec.height = 3;
    // 45 bytes are 3 rows of 5 RGB pixels. The values run 0, 5, 10 up to 220 without wrapping, so
    // the first pixel is red 0, green 5, blue 10.
    for (int i = 0; i < 45; ++i)
        spec.rows.push_back(uint8_t(i * 5));
    return testimages::MakePng(spec);
}

}  // namespace

TEST_F(Converters, PngFileToSunRasterFile)
{
    dir.Write("in.png", Rgb5x3Png());
    ASSERT_EQ(ConvertPngToRas(dir.Windows("in.png").c_str(), dir.Windows("turkey.ras").c_str()), 0);
    std::string ras = dir.Read("turkey.ras");
    // A raster row of 15 bytes is padded to an even 16 after the 32-byte header. BMP pads to a
    // multiple of 4, which happens to give 16 as well.
    ASSERT_EQ(ras.size(), 32u + 3 * 16);
    EXPECT_EQ(BE32(ras, 0), 0x59A66A95u);
    EXPECT_EQ(uint8_t(ras[32]), 10); // blue of the first pixel
    EXPECT_EQ(uint8_t(ras[34]), 0); // its red

    ASSERT_EQ(ConvertPngToBmp(dir.Windows("in.png").c_str(), dir.Windows("out.bmp").c_str()), 0);
    std::string bmp = dir.Read("out.bmp");
    ASSERT_EQ(bmp.size(), 54u + 3 * 16);
    EXPECT_EQ(LE32(bmp, 2), bmp.size());
}

TEST_F(Converters, FailedConversionsLeaveNoFileAndKeepAnOldOne)
{
    std::string png = Rgb5x3Png();
    // An IEND chunk takes 12 bytes, so cutting 20 also damages the chunk before it.
    dir.Write("cut.png", png.substr(0, png.size() - 20));
    EXPECT_EQ(ConvertPngToRas(dir.Windows("cut.png").c_str(), dir.Windows("a.ras").c_str()), 1);
    EXPECT_FALSE(dir.Exists("a.ras"));
    EXPECT_EQ(ConvertPngToBmp(dir.Windows("missing.png").c_str(), dir.Windows("b.bmp").c_str()), 1);
    EXPECT_FALSE(dir.Exists("b.bmp"));

    // A failed conversion must not touch an existing target, so the output may not be opened for
    // writing before the input has proved readable.
    dir.Write("old.ras", "previous texture");
    dir.Write("junk.png", "not a png");
    EXPECT_EQ(ConvertPngToRas(dir.Windows("junk.png").c_str(), dir.Windows("old.ras").c_str()), 1);
    EXPECT_EQ(dir.Read("old.ras"), "previous texture");

    dir.Write("junk.jpg", "not a jpeg");
    EXPECT_EQ(nJpegUncompressFromFile(dir.Windows("junk.jpg").c_str(), dir.Windows("c.bmp").c_str(), 1), 1);
    EXPECT_FALSE(dir.Exists("c.bmp"));

    // 600 bytes are more than the 512-byte SGI header, so the file is refused for its content and
    // not its length. These two converters report failure as -1, where the PNG and JPEG ones
    // return 1.
    dir.Write("junk.rgb", std::string(600, '\0'));
    EXPECT_EQ(ConvertRGBToRAS(dir.Windows("junk.rgb").c_str(), dir.Windows("d.ras").c_str()), -1);
    EXPECT_EQ(ConvertRGBToBMP(dir.Windows("junk.rgb").c_str(), dir.Windows("d.bmp").c_str()), -1);
    EXPECT_FALSE(dir.Exists("d.ras"));
    EXPECT_FALSE(dir.Exists("d.bmp"));
}

TEST_F(Converters, JpegFileToBmpFile)
{
    std::vector<uint8_t> px(8 * 8 * 3, 128);
    dir.Write("in.jpg", testimages::MakeJpeg(8, 8, 3, px));
    ASSERT_EQ(nJpegUncompressFromFile(dir.Windows("in.jpg").c_str(), dir.Windows("kordisa.bmp").c_str(), 1), 0);
    std::string bmp = dir.Read("kordisa.bmp");
    // Rows of 8 * 3 = 24 bytes are already a multiple of 4 and need no padding.
    ASSERT_EQ(bmp.size(), 54u + 8 * 24);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
}

TEST_F(Converters, SgiFileToRasterAndBmpFiles)
{
    // Indexed by channel, row and column. SGI files store the bottom row first, so {1, 2, 3} is
    // the bottom of the picture.
    std::vector<std::vector<std::vector<uint16_t>>> s(1, std::vector<std::vector<uint16_t>>(2, std::vector<uint16_t>(3, 0)));
    s[0][0] = {1, 2, 3};
    s[0][1] = {4, 5, 6};
    dir.Write("in.rgb", testimages::MakeSgi(3, 2, 1, 1, true, s));
    ASSERT_EQ(ConvertRGBToRAS(dir.Windows("in.rgb").c_str(), dir.Windows("kordisa.ras").c_str()), 0);
    std::string ras = dir.Read("kordisa.ras");
    ASSERT_EQ(ras.size(), 32u + 2 * 10);
    // The raster starts with the top row, 4 5 6, each grey value repeated for the three colours
    // and 9 bytes padded to 10. The explicit length keeps the zero at the end, which a plain
    // literal would lose.
    EXPECT_EQ(std::string(ras.substr(32, 10)), std::string("\4\4\4\5\5\5\6\6\6\0", 10));
    ASSERT_EQ(ConvertRGBToBMP(dir.Windows("in.rgb").c_str(), dir.Windows("k.bmp").c_str()), 0);
    std::string bmp = dir.Read("k.bmp");
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    // BMP starts with the bottom row, so 1 2 3 comes first here, with 9 bytes padded to 12.
    EXPECT_EQ(std::string(bmp.substr(54, 12)), std::string("\1\1\1\2\2\2\3\3\3\0\0\0", 12));
}

TEST_F(Converters, GzipFileUnpacksIntoTheDataPath)
{
    // Two gzip members in a row form one valid file, and their texts must come out joined.
    dir.Write("world.wrz", testimages::GzipMember("#VRML V1.0 ascii\n") + testimages::GzipMember("Cube { }\n"));
    // Without a data path there is nowhere to write.
    EXPECT_EQ(nGzipUncompressFromFile(dir.Windows("world.wrz").c_str()), -1);
    QuelmConverterSettings::SetWorkPath(dir.WindowsDir().c_str());
    ASSERT_EQ(nGzipUncompressFromFile(dir.Windows("world.wrz").c_str()), 0);
    EXPECT_EQ(dir.Read("output.wrl"), "#VRML V1.0 ascii\nCube { }\n");

    // Data that is not gzip is refused and leaves the last work file as it was.
    dir.Write("plain.wrl", "#VRML V1.0 ascii\n");
    EXPECT_EQ(nGzipUncompressFromFile(dir.Windows("plain.wrl").c_str()), -1);
    EXPECT_EQ(dir.Read("output.wrl"), "#VRML V1.0 ascii\nCube { }\n");
    // A member cut short fails half-way and leaves no half-written file.
    std::string cut = testimages::GzipMember(std::string(100000, 'x'));
    // The last 8 bytes of a member are its checksum and length, so cutting 10 also removes some
    // compressed data.
    dir.Write("cut.wrz", cut.substr(0, cut.size() - 10));
    EXPECT_EQ(nGzipUncompressFromFile(dir.Windows("cut.wrz").c_str()), -1);
    // The good output of the earlier call is gone too: once unpacking has begun, a failure does
    // not bring the old file back.
    EXPECT_FALSE(dir.Exists("output.wrl"));
}

TEST_F(Converters, AFileIsNeverConvertedOntoItself)
{
    std::string png = Rgb5x3Png();
    dir.Write("same.png", png);
    // The names differ in case alone, so comparing the two strings exactly would miss that they
    // are one file.
    EXPECT_EQ(ConvertPngToBmp(dir.Windows("same.png").c_str(), dir.Windows("SAME.PNG").c_str()), 1);
    EXPECT_EQ(dir.Read("same.png"), png);

    std::string gz = testimages::GzipMember("#VRML V1.0 ascii\n");
    // The unpacker's output has a fixed name in the work path, so an input of that name there is
    // its own target. The data is valid gzip, which leaves the clash as the reason for refusal.
    dir.Write("output.wrl", gz);
    QuelmConverterSettings::SetWorkPath(dir.WindowsDir().c_str());
    EXPECT_EQ(nGzipUncompressFromFile(dir.Windows("output.wrl").c_str()), -1);
    EXPECT_EQ(dir.Read("output.wrl"), gz);
}

TEST_F(Converters, GzipMemoryStreamUnpacksToANewStreamAtPositionZero)
{
    std::string text = "#VRML V1.0 ascii\nSeparator { Sphere { } }\n";
    std::string gz = testimages::GzipMember(text.substr(0, 20)) + testimages::GzipMember(text.substr(20));
    QuelmStreamHugeMemory input;
    input.StreamOut(gz.data(), UINT(gz.size()));
    // The stream has just been written, so it is rewound for the unpacker to start at the first
    // byte.
    input.Seek(0, 0);
    // The returned stream belongs to the caller, who must delete it.
    QuelmStream* output = nGzipUncompressFromMemory(&input);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->Tell(), 0);
    EXPECT_EQ(output->lGetStreamSize(), LONG(text.size()));
    std::string got(text.size(), '\0');
    EXPECT_EQ(output->StreamIn(got.data(), DWORD(got.size())), LONG(text.size()));
    EXPECT_EQ(got, text);
    delete output;

    QuelmStreamHugeMemory plain;
    plain.StreamOut(text.data(), UINT(text.size()));
    plain.Seek(0, 0);
    // Data that is not gzip gives an empty stream and not a null pointer, so callers must look at
    // the size as well.
    QuelmStream* empty = nGzipUncompressFromMemory(&plain);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->lGetStreamSize(), 0);
    EXPECT_EQ(empty->Tell(), 0);
    delete empty;
}

TEST_F(Converters, GzipUnpacksFixedMemoryStreamsToTheirLastByte)
{
    // A fixed memory stream refuses reads that pass its end; its tail must still be read.
    std::string gz = testimages::GzipMember("tail bytes matter");
    QuelmStreamMemory input(gz.data(), UINT(gz.size()));
    QuelmStream* output = nGzipUncompressFromMemory(&input);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->lGetStreamSize(), 17);
    delete output;
}

TEST_F(Converters, JpegFromMemoryGivesAnEmptyStream)
{
    QuelmStreamHugeMemory input;
    QuelmStream* output = nJpegUncompressFromMemory(&input);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->lGetStreamSize(), 0);
    delete output;
}

TEST_F(Converters, RowHelpersWriteLowBytesInBlueGreenRedOrder)
{
    // High bytes differ from low ones to show that they are dropped: 0x0305, 0x0203 and 0x0101
    // become 5, 3, 1.
    const unsigned short r[2] = {0x0101, 0x0002}, g[2] = {0x0203, 0x0004}, b[2] = {0x0305, 0x0006};
    unsigned char out[6];
    swizzle24(r, g, b, out, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), std::string("\5\3\1\6\4\2", 6));
    unsigned char again[6] = {};
    Swizzle24ForBmp(r, g, b, again, 2);
    EXPECT_EQ(std::memcmp(out, again, 6), 0);
    unsigned char copy[6] = {};
    CopyBufferData(copy, out, 6);
    EXPECT_EQ(std::memcmp(out, copy, 6), 0);
    EXPECT_EQ(CopyBitmapFromRGB(nullptr, nullptr), 0);
}

TEST_F(Converters, GzipMemoryStreamPastTheOutputLimitIsAFailure)
{
    std::string text(5000, 'v');
    std::string gz = testimages::GzipMember(text);
    QuelmConverterSettings::SetGzipOutputLimit(4096);
    QuelmStreamMemory capped(gz.data(), UINT(gz.size()));
    // Too much output gives null, unlike input that is not gzip, so no shortened text can pass for
    // a whole one.
    EXPECT_EQ(nGzipUncompressFromMemory(&capped), nullptr);

    // Exactly at the limit is whole, and so is everything below it.
    QuelmConverterSettings::SetGzipOutputLimit(5000);
    QuelmStreamMemory fits(gz.data(), UINT(gz.size()));
    QuelmStream* output = nGzipUncompressFromMemory(&fits);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->lGetStreamSize(), 5000);
    delete output;
}
