// Pictures of 16 x 16 pixels in four quarters of known colours, in each form the texture
// cache reads, chosen by the file name's extension.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "picture/test_images.h"

namespace texturepictures {

// Makes the test pictures in memory. One set of four colours and one rule from pixel to quarter
// feed the encoders, so the forms show the same image and a test can check it by asking for the
// same quarter and the same inverse flag again. PictureFile picks the encoder by the file name's
// extension and returns the bytes of the whole file.
struct Colour {
    int r, g, b;
};

// Quarters 0 to 3: top left, top right, bottom left, bottom right.
inline Colour QuarterColour(int quarter, bool inverse = false)
{
    static const Colour kColours[4] = {{230, 30, 30}, {30, 200, 40}, {20, 40, 220}, {240, 240, 240}};
    // The mask keeps the index within the four colours, so 5 gives quarter 1.
    const Colour c = kColours[quarter & 3];
    return inverse ? Colour{255 - c.r, 255 - c.g, 255 - c.b} : c;
}

// For example (12, 3) gives 1, (3, 12) gives 2 and (12, 12) gives 3.
inline int QuarterAt(int x, int y) { return (y >= 8 ? 2 : 0) + (x >= 8 ? 1 : 0); }

inline std::string Bmp24(bool inverse)
{
    return testimages::MakeBmp24(16, 16, [inverse](int x, int y) {
        const Colour c = QuarterColour(QuarterAt(x, y), inverse);
        // Packed as 0xRRGGBB: quarter 0 becomes 0xE61E1E.
        return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
    });
}

// The picture for `name`'s form; a GIF may make one quarter transparent.
inline std::string PictureFile(const std::string& name, bool inverse = false, int transparentQuarter = -1)
{
    // Without a dot, rfind gives npos and adding 1 wraps to 0, so the whole name is taken as the
    // extension.
    std::string extension = name.substr(name.rfind('.') + 1);
    for (char& ch : extension)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Colour c = QuarterColour(QuarterAt(x, y), inverse);
            rgb.insert(rgb.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
        }
    }
    if (extension == "gif") {
        testimages::GifSpec spec;
        spec.width = spec.height = 16;
        spec.colorBits = 2;
        for (int q = 0; q < 4; ++q) {
            const Colour c = QuarterColour(q, inverse);
            spec.palette.insert(spec.palette.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
        }
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                spec.pixels.push_back(uint8_t(QuarterAt(x, y)));
        // Palette entries stand in quarter order, so the quarter's number is also its colour
        // index; -1 names none.
        spec.transparentIndex = transparentQuarter;
        return testimages::MakeGif(spec);
    }
    if (extension == "jpg")
        return testimages::MakeJpeg(16, 16, 3, rgb);
    if (extension == "png") {
        testimages::PngSpec spec;
        spec.width = spec.height = 16;
        spec.rows = rgb;
        return testimages::MakePng(spec);
    }
    if (extension == "rgb") {
        // Channels of rows from the bottom.
        std::vector<std::vector<std::vector<uint16_t>>> samples(3, std::vector<std::vector<uint16_t>>(16));
        for (int row = 0; row < 16; ++row) {
            // Row 0 is filled from y = 15, the bottom line; without this the picture would be
            // upside down.
            const int y = 15 - row;
            for (int x = 0; x < 16; ++x) {
                const Colour c = QuarterColour(QuarterAt(x, y), inverse);
                samples[0][row].push_back(uint16_t(c.r));
                samples[1][row].push_back(uint16_t(c.g));
                samples[2][row].push_back(uint16_t(c.b));
            }
        }
        return testimages::MakeSgi(16, 16, 3, 1, true, samples);
    }
    // An extension not handled above gets BMP data too.
    return Bmp24(inverse);
}

}  // namespace texturepictures
