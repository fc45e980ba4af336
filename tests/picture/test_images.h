// Small pictures made by the tests: GIFs through a real LZW encoder, SGI files, gzip
// members, PNGs through libpng and JPEGs through libjpeg.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace testimages {

// The Put helpers append to the string and keep only the low 16 or 32 bits of the value. Shifting
// and masking fixes the byte order whatever the machine's own order is.
inline void PutLE16(std::string& s, unsigned v)
{
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
inline void PutLE32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
}
inline void PutBE16(std::string& s, unsigned v)
{
    s.push_back(char((v >> 8) & 0xFF));
    s.push_back(char(v & 0xFF));
}
inline void PutBE32(std::string& s, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
}
// The casts to uint8_t matter where char is signed: a byte of 0x95 would otherwise widen to a
// negative number and spill ones over the higher bytes. The readers check no bounds, so the caller
// makes sure that the whole field lies inside the string.
inline uint32_t BE32(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
        uint8_t(s[at + 3]);
}
inline uint32_t LE32(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
        uint32_t(uint8_t(s[at + 3])) << 24;
}
inline uint16_t LE16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

// A 24-bit BMP of w x h pixels whose pixel (x, y), row 0 at the top, is colour(x, y)
// (0x00RRGGBB); rows padded to four bytes.
template <class Colour>
std::string MakeBmp24(int w, int h, Colour colour)
{
    // Rounds the row up to a multiple of four: 5 pixels give 15 bytes, then 16, while 4 pixels
    // stay at 12.
    const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u, pixels = stride * uint32_t(h);
    std::string f = "BM";
    PutLE32(f, 54 + pixels);
    PutLE32(f, 0);
    PutLE32(f, 54);
    PutLE32(f, 40);
    PutLE32(f, uint32_t(w));
    PutLE32(f, uint32_t(h));
    PutLE16(f, 1);
    PutLE16(f, 24);
    // The six fields that close the 40-byte info header; only the second, the size of the pixel
    // data, is set.
    for (int i = 0; i < 6; ++i)
        PutLE32(f, i == 1 ? pixels : 0);
    // A positive height in a BMP means the bottom row is stored first, so the rows are produced
    // backwards.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            f.push_back(char(c & 0xFF));
            f.push_back(char((c >> 8) & 0xFF));
            f.push_back(char((c >> 16) & 0xFF));
        }
        f.append(stride - uint32_t(w) * 3, '\0');
    }
    return f;
}

// LZW codes of a GIF image, packed into data sub-blocks, with the table growing to 12
// bits and a clear code when it is full.
inline std::string GifLzw(const std::vector<uint8_t>& pixels, int minCodeSize)
{
    // With a minimum code size of 2, pixels use codes 0 to 3, clear is 4, end is 5, the first new
    // string gets 6 and codes start 3 bits wide. Pixels must be below the clear code, or they
    // would be read as control codes.
    int clear = 1 << minCodeSize;
    int end = clear + 1;
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    // Maps a known string, given by its code, plus one more pixel to the code of the longer
    // string.
    std::map<std::pair<int, int>, int> table;
    std::string packed;
    uint32_t bits = 0;
    int held = 0;
    // Packs codes from the lowest bit up. Fewer than 8 bits are left over between calls and a code
    // has at most 12, so 32 bits are enough. It uses the codeSize of the moment, so the order of
    // emitting and resizing matters.
    auto emit = [&](int code) {
        bits |= uint32_t(code) << held;
        held += codeSize;
        while (held >= 8) {
            packed.push_back(char(bits & 0xFF));
            bits >>= 8;
            held -= 8;
        }
    };
    emit(clear);
    int prefix = -1;
    for (uint8_t p : pixels) {
        if (prefix < 0) {
            prefix = p;
            continue;
        }
        // Keeps extending the current string while the table knows it; only when the next pixel
        // breaks the match is the code for the string so far written.
        auto found = table.find({prefix, p});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            table[{prefix, p}] = next;
            // The width grows when code 1 << codeSize is assigned, not one code earlier, because a
            // decoder fills its table one entry behind the encoder. From 3 bits, codes 6 and 7
            // change nothing and assigning 8 moves to 4 bits.
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
            ++next;
        } else {
            // The clear code must go out at the old width, since the decoder switches back only
            // after reading it; hence the reset follows.
            emit(clear);
            table.clear();
            codeSize = minCodeSize + 1;
            next = clear + 2;
        }
        // The pixel that broke the match has not been written yet, so it starts the next string.
        prefix = p;
    }
    // Empty input leaves no string, and the stream is then just the clear and end codes.
    if (prefix >= 0)
        emit(prefix);
    emit(end);
    if (held > 0)
        packed.push_back(char(bits & 0xFF));
    std::string blocks;
    blocks.push_back(char(minCodeSize));
    // A sub-block's length is one byte, so 600 packed bytes become blocks of 255, 255 and 90. The
    // zero length after the loop ends the data.
    for (size_t i = 0; i < packed.size(); i += 255) {
        size_t n = std::min<size_t>(255, packed.size() - i);
        blocks.push_back(char(n));
        blocks.append(packed, i, n);
    }
    blocks.push_back(0);
    return blocks;
}

struct GifSpec {
    int width = 1;
    int height = 1;
    // Must be 1 to 8, as the table size is stored in three bits as colorBits - 1.
    int colorBits = 1; // size of the global table: 1 << colorBits entries
    std::vector<uint8_t> palette; // red, green, blue per entry; made up when empty
    std::vector<uint8_t> pixels; // rows top first, in display order
    bool interlaced = false;
    // A negative value leaves out the graphic control block altogether.
    int transparentIndex = -1;
    int minCodeSize = 0; // 0: from the colour bits
    bool localTable = false;
};

inline std::vector<uint8_t> GifPalette(int entries)
{
    std::vector<uint8_t> p;
    for (int i = 0; i < entries; ++i) {
        p.push_back(uint8_t(i * 7 + 1));
        p.push_back(uint8_t(i * 13 + 2));
        p.push_back(uint8_t(i * 29 + 3));
    }
    return p;
}

inline std::string MakeGif(const GifSpec& spec)
{
    int entries = 1 << spec.colorBits;
    std::vector<uint8_t> palette = spec.palette.empty() ? GifPalette(entries) : spec.palette;
    // Makes the table exactly as long as the flags declare: a short palette is filled with zeros,
    // a long one is cut.
    palette.resize(size_t(entries) * 3);
    std::string gif = "GIF89a";
    PutLE16(gif, unsigned(spec.width));
    PutLE16(gif, unsigned(spec.height));
    // The high bit announces a global table and the low bits hold colorBits - 1, so 8 colour bits
    // give 0x87. With a local table the flag and colours move to the image descriptor below.
    gif.push_back(char(spec.localTable ? 0x00 : 0x80 | (spec.colorBits - 1)));
    gif.push_back(0);
    gif.push_back(0);
    if (!spec.localTable)
        gif.append(palette.begin(), palette.end());
    if (spec.transparentIndex >= 0) {
        gif += "\x21\xF9\x04";
        gif.push_back(1);
        PutLE16(gif, 0);
        gif.push_back(char(spec.transparentIndex));
        gif.push_back(0);
    }
    gif.push_back(',');
    PutLE16(gif, 0);
    PutLE16(gif, 0);
    PutLE16(gif, unsigned(spec.width));
    PutLE16(gif, unsigned(spec.height));
    uint8_t flags = spec.interlaced ? 0x40 : 0;
    if (spec.localTable)
        flags |= 0x80 | (spec.colorBits - 1);
    gif.push_back(char(flags));
    if (spec.localTable)
        gif.append(palette.begin(), palette.end());
    std::vector<uint8_t> order = spec.pixels;
    // Reorders the rows into the four GIF passes. A height of 10 gives rows 0, 8, then 4, then 2,
    // 6, then 1, 3, 5, 7, 9. The copy reads whole rows, so spec.pixels must hold width x height
    // entries.
    if (spec.interlaced) {
        order.clear();
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < spec.height; y += step[pass])
                order.insert(order.end(), spec.pixels.begin() + y * spec.width,
                    spec.pixels.begin() + (y + 1) * spec.width);
    }
    // GIF does not allow a code size below 2, so two-colour pictures use 2 as well.
    int minimum = spec.minCodeSize ? spec.minCodeSize : std::max(2, spec.colorBits);
    gif += GifLzw(order, minimum);
    gif.push_back(';');
    return gif;
}

// A GIF declaring `width` x `height` with a 256-colour table whose data holds only a
// clear code and the end code: 798 bytes for 16384 x 16384.
inline std::string GifWithoutPixels(uint16_t width, uint16_t height, bool interlaced = false)
{
    std::string gif = "GIF89a";
    // The braces build the string from a list of chars, so zero bytes are kept rather than ending
    // it. 0xF7 declares a global table of 256 entries.
    gif += std::string{char(width & 0xFF), char(width >> 8), char(height & 0xFF), char(height >> 8), char(0xF7), 0, 0};
    for (int i = 0; i < 256; ++i)
        gif += std::string{char(i), char(i), char(i)};
    gif += std::string{',', 0, 0, 0, 0, char(width & 0xFF), char(width >> 8), char(height & 0xFF), char(height >> 8),
                       char(interlaced ? 0x40 : 0)};
    // Code size 8, 9-bit codes: 256 (clear), 257 (end).
    uint32_t bits = 256 | 257u << 9;
    // The two 9-bit codes make 18 bits, 0x20300, stored low byte first as 00 03 02 in one
    // sub-block of 3 bytes.
    gif += std::string{8, 3, char(bits & 0xFF), char((bits >> 8) & 0xFF), char(bits >> 16), 0, ';'};
    return gif;
}

// An SGI image file; samples[channel][y][x], y = 0 the bottom row.
inline std::string MakeSgi(int x, int y, int z, int bpc, bool rle,
    const std::vector<std::vector<std::vector<uint16_t>>>& samples)
{
    std::string f;
    PutBE16(f, 474);
    f.push_back(char(rle ? 1 : 0));
    f.push_back(char(bpc));
    PutBE16(f, z == 1 ? 2 : 3);
    PutBE16(f, unsigned(x));
    PutBE16(f, unsigned(y));
    PutBE16(f, unsigned(z));
    PutBE32(f, 0);
    PutBE32(f, bpc == 1 ? 255 : 65535);
    // Fills the rest of the fixed 512-byte header with zeros; the pixel data or the RLE tables
    // start right after it.
    f.resize(512, 0);
    // Writes one unit of bpc bytes. RLE counts go through it too, because in two-byte files the
    // counts are as wide as the samples.
    auto sample = [&](std::string& out, uint16_t v) {
        if (bpc == 1)
            out.push_back(char(v));
        else
            PutBE16(out, v);
    };
    // Verbatim data is one whole channel after another, not interleaved pixels.
    if (!rle) {
        for (int c = 0; c < z; ++c)
            for (int row = 0; row < y; ++row)
                for (int col = 0; col < x; ++col)
                    sample(f, samples[c][row][col]);
        return f;
    }
    // Each row as one literal run followed by one repeat run of the last sample,
    // which the encoding allows and keeps both kinds tested.
    std::vector<std::string> rows;
    for (int c = 0; c < z; ++c)
        for (int row = 0; row < y; ++row) {
            std::string r;
            const auto& s = samples[c][row];
            // The last sample is left for the repeat run, so x must be at least 1; a row of one
            // sample has no literal run at all.
            int literal = x - 1;
            for (int i = 0; i < literal;) {
                int n = std::min(127, literal - i);
                // The high bit marks a literal run and the low seven bits hold its count, hence at
                // most 127 per run. Without that bit, the count says how often the one following
                // sample repeats.
                sample(r, uint16_t(0x80 | n));
                for (int k = 0; k < n; ++k)
                    sample(r, s[i + k]);
                i += n;
            }
            sample(r, 1);
            sample(r, s[x - 1]);
            // A zero count ends the row. Four one-byte samples therefore become 0x83, three
            // samples, 1, the last sample, 0: 7 bytes.
            sample(r, 0);
            rows.push_back(r);
        }
    // Each row has a 4-byte start and a 4-byte length. Starts count from the beginning of the
    // file: for 12 rows of 7 bytes they run 608, 615, 622 and so on, all rows of channel 0 first.
    uint32_t offset = uint32_t(512 + 8 * rows.size());
    std::string starts, lengths, data;
    for (const auto& r : rows) {
        PutBE32(starts, offset + uint32_t(data.size()));
        PutBE32(lengths, uint32_t(r.size()));
        data += r;
    }
    return f + starts + lengths + data;
}

inline std::string GzipMember(const std::string& data, int level = 6)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the init call because it depends on the stream's settings.
    // Output space that large lets a single deflate call with Z_FINISH complete the member.
    std::string out(deflateBound(&z, uLong(data.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

struct PngSpec {
    uint32_t width = 1;
    uint32_t height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows; // height rows of packed samples as libpng takes them
    std::vector<png_color> palette;
    // Alpha values for the palette entries in order; the single transparent colour of the other
    // colour types is passed as null below.
    std::vector<uint8_t> trns;
    bool background = false;
    png_color_16 backgroundColor{};
};

inline void PngWrite(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
// Nothing is buffered, so there is nothing to do, but a function must be given: with null, libpng
// falls back to a flush that treats the io pointer as a FILE.
inline void PngFlush(png_structp) { }

inline std::string MakePng(const PngSpec& spec)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a picture it rejects gives an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
        spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.trns.empty())
        png_set_tRNS(png, info, spec.trns.data(), int(spec.trns.size()), nullptr);
    if (spec.background)
        png_set_bKGD(png, info, &spec.backgroundColor);
    png_write_info(png, info);
    // Rows are packed to whole bytes, so 10 pixels of 1 bit take 2 bytes. spec.rows must hold that
    // many bytes for each row.
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(spec.height);
    for (uint32_t y = 0; y < spec.height; ++y)
        rows[y] = const_cast<png_bytep>(spec.rows.data() + rowBytes * y);
    // Takes the full rows even for an interlaced picture and makes the Adam7 passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of the given RGB (or grey, components 1) rows, top first.
inline std::string MakeJpeg(int width, int height, int components, const std::vector<uint8_t>& pixels,
    int quality = 100, const std::string& comment = std::string())
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard handler ends the process on a fatal error, so no failure comes back to the
    // caller.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and leaves it to the caller, hence
    // the free at the end.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and sampling
    // then override them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (components == 3) {
        // No chroma subsampling, so flat colour areas come back nearly exact.
        for (int i = 0; i < 3; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // Extra markers are accepted only between starting the compression and writing the first row.
    if (!comment.empty())
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
            unsigned(comment.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // The buffer pointer and size are final only after this call, so the copy comes later.
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

}  // namespace testimages
