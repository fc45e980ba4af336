/*
 * Converts a PNG from a byte source into a Sun raster or a 24-bit BMP in a byte sink. Run creates
 * the libpng structures and a PngJob, and Convert does the reading, transforming and writing. Both
 * targets share the decoding and differ in header, row padding, row order and treatment of alpha.
 * Errors inside libpng jump back to the setjmp in Convert, with the reason kept in the job for Run
 * to return.
 */
#include "picture/PngConverter.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <png.h>
#include <vector>

#include "kit/QuelmConverterSettings.h"
#include "picture/PackedDib.h"
#include "picture/PictureLimits.h"
#include "picture/SunRaster.h"

namespace picture {

namespace {

enum class Target { SunRaster, Bmp };

// Everything the conversion owns lives here, outside the frame that libpng's error
// handling jumps back to.
struct PngJob {
    ByteSource* source = nullptr;
    ByteSink* sink = nullptr;
    Target target = Target::SunRaster;
    png_structp png = nullptr;
    png_infop info = nullptr;
    const char* failure = nullptr;
    std::vector<uint8_t> row;
    std::vector<uint8_t> out;
    std::vector<uint8_t> kept;
    std::unique_ptr<uint8_t[]> image;
    std::vector<png_bytep> rows;

    ~PngJob()
    {
        // Frees the libpng structures however Run ends; info is still null if its creation failed.
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    // A short read counts as truncation. The reason is stored before png_error, so that OnError
    // keeps it instead of its general message.
    if (job->source->Read(data, length) != length) {
        job->failure = "PNG: file truncated";
        png_error(png, "truncated");
    }
}

void OnError(png_structp png, png_const_charp)
{
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    if (!job->failure)
        job->failure = "PNG: libpng refused the file";
    // libpng requires that an error handler does not return, so control goes back to the setjmp in
    // Convert.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) { }

void Fail(PngJob& job, const char* why)
{
    job.failure = why;
    png_longjmp(job.png, 1);
}

// The file's background colour as blue, green, red bytes, in file terms before any
// transformation.
void Background(PngJob& job, uint8_t bgr[3])
{
    bgr[0] = bgr[1] = bgr[2] = 0;
    png_color_16p bkgd = nullptr;
    if (!png_get_bKGD(job.png, job.info, &bkgd) || !bkgd)
        return;
    int depth = png_get_bit_depth(job.png, job.info);
    int type = png_get_color_type(job.png, job.info);
    auto scale = [depth](unsigned v) -> uint8_t {
        // Brings a sample of any depth to 8 bits: 16-bit values keep their high byte, and a 4-bit
        // 5 becomes 5 × 255 / 15 = 85.
        if (depth == 16)
            return uint8_t(v >> 8);
        unsigned max = (1u << depth) - 1;
        return uint8_t(v * 255 / max);
    };
    // The palette type also has the colour bit set, so it must be tested before the mask below.
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(job.png, job.info, &palette, &count) && bkgd->index < count) {
            bgr[0] = palette[bkgd->index].blue;
            bgr[1] = palette[bkgd->index].green;
            bgr[2] = palette[bkgd->index].red;
        }
    } else if (type & PNG_COLOR_MASK_COLOR) {
        bgr[0] = scale(bkgd->blue);
        bgr[1] = scale(bkgd->green);
        bgr[2] = scale(bkgd->red);
    } else {
        bgr[0] = bgr[1] = bgr[2] = scale(bkgd->gray);
    }
}

// One row of the output from one row of decoded blue, green, red (and alpha) samples.
void ConvertRow(const uint8_t* in, uint8_t* out, uint32_t width, int channels, const uint8_t background[3])
{
    if (channels == 3) {
        // Three channels mean no alpha, so the samples are already in output form. Padding after
        // width × 3 bytes is not touched.
        std::memcpy(out, in, size_t(width) * 3);
        return;
    }
    for (uint32_t x = 0; x < width; ++x, in += 4, out += 3) {
        unsigned a = in[3];
        if (a == 0) {
            out[0] = background[0];
            out[1] = background[1];
            out[2] = background[2];
            continue;
        }
        // Blends over white: a sample of 100 with alpha 128 gives (12800 + 32385) / 255 = 177.
        for (int c = 0; c < 3; ++c)
            out[c] = uint8_t((in[c] * a + 255 * (255 - a)) / 255);
    }
}

bool Emit(PngJob& job, const void* data, size_t n)
{
    if (!job.sink->Write(data, n)) {
        job.failure = "PNG: output could not be written";
        return false;
    }
    return true;
}

// Runs inside the setjmp frame: no object with a destructor is made here.
bool Convert(PngJob& job)
{
    // A jump from libpng or Fail lands here a second time. Only the job is relied on afterwards,
    // as it lives in Run's frame.
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_set_read_fn(job.png, &job, ReadBytes);
    // Larger images are refused while the header is read, which keeps the size products below
    // small: at most 16384 × 4 × 16384 bytes, or 2^30.
    png_set_user_limits(job.png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(job.png, job.info);

    uint32_t width = png_get_image_width(job.png, job.info);
    uint32_t height = png_get_image_height(job.png, job.info);
    int type = png_get_color_type(job.png, job.info);
    int depth = png_get_bit_depth(job.png, job.info);
    uint8_t background[3];
    // Read before the transformations are requested, because the background is stored in the
    // file's own depth and colour type.
    Background(job, background);

    // The requests from here on bring every colour type to 8-bit blue, green, red, with alpha as a
    // possible fourth channel.
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(job.png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(job.png);
    if (png_get_valid(job.png, job.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(job.png);
    if (depth == 16)
        png_set_strip_16(job.png);
    if (!(type & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(job.png);
    // For a BMP the alpha is dropped without blending, so ConvertRow takes its three-channel path
    // and the background goes unused.
    if (job.target == Target::Bmp)
        png_set_strip_alpha(job.png);
    png_set_bgr(job.png);
    int passes = png_set_interlace_handling(job.png);
    // Applies the requests above; the channel count and row size are only right after this call.
    png_read_update_info(job.png, job.info);

    int channels = png_get_channels(job.png, job.info);
    size_t rowBytes = png_get_rowbytes(job.png, job.info);
    // ConvertRow handles just three or four one-byte channels, and the row buffers are sized from
    // rowBytes.
    if ((channels != 3 && channels != 4) || rowBytes != size_t(width) * channels)
        Fail(job, "PNG: colour type not convertible");

    bool bmp = job.target == Target::Bmp;
    size_t stride = bmp ? size_t(DibStride(24, width)) : size_t(SunRasterStride(width));
    // Rows compress to almost nothing: the converted picture, and an interlaced image held
    // whole, must stay under the picture limit.
    uint64_t limit = QuelmConverterSettings::PictureLimit();
    if (uint64_t(stride) * height > limit || (passes > 1 && uint64_t(rowBytes) * height > limit))
        Fail(job, "PNG: picture larger than the picture limit");
    // Zeroed once, so the padding stays 0 in each row: a BMP 5 pixels wide has 15 bytes of samples
    // in a stride of 16.
    job.out.assign(stride, 0);
    if (bmp) {
        // The header goes out before any pixel is decoded, so a later error can leave partial
        // output in the sink.
        if (!Emit(job, Bmp24Headers(width, height).data(), kBmpFileHeaderSize + kBmpInfoHeaderSize))
            return false;
    } else if (!Emit(job, SunRasterHeader(width, height).data(), kSunRasterHeaderSize)) {
        return false;
    }

    if (passes == 1) {
        // A plain image is read row by row: a raster's rows go straight out, a BMP's
        // are kept (memory taken only as the rows arrive) and written bottom first.
        job.row.resize(rowBytes);
        for (uint32_t y = 0; y < height; ++y) {
            png_read_row(job.png, job.row.data(), nullptr);
            ConvertRow(job.row.data(), job.out.data(), width, channels, background);
            if (bmp)
                job.kept.insert(job.kept.end(), job.out.begin(), job.out.end());
            else if (!Emit(job, job.out.data(), stride))
                return false;
        }
        // For a BMP of height 3 this writes rows 2, 1, 0; for a raster it starts at 0 and does
        // nothing.
        for (uint32_t y = bmp ? height : 0; y-- > 0;)
            if (!Emit(job, job.kept.data() + size_t(y) * stride, stride))
                return false;
    } else {
        // Interlaced images are read whole, each pass filling in more of every row.
        job.image.reset(new (std::nothrow) uint8_t[rowBytes * height]);
        if (!job.image)
            Fail(job, "PNG: no memory for the image");
        job.rows.resize(height);
        for (uint32_t y = 0; y < height; ++y)
            job.rows[y] = job.image.get() + rowBytes * y;
        png_read_image(job.png, job.rows.data());
        for (uint32_t i = 0; i < height; ++i) {
            // The same flip without a second copy: in a BMP of height 4, the first row written is
            // row 3.
            uint32_t y = bmp ? height - 1 - i : i;
            ConvertRow(job.rows[y], job.out.data(), width, channels, background);
            if (!Emit(job, job.out.data(), stride))
                return false;
        }
    }
    // Reads on to the end chunk, so a file cut off after its pixels still fails, though all rows
    // have been written.
    png_read_end(job.png, nullptr);
    return true;
}

Status Run(ByteSource& source, ByteSink& sink, Target target)
{
    PngJob job;
    job.source = &source;
    job.sink = &sink;
    job.target = target;
    // The job is registered here as the error pointer; Convert registers it again as the read
    // pointer for ReadBytes.
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    if (!job.png)
        return Error("PNG: libpng could not start");
    job.info = png_create_info_struct(job.png);
    if (!job.info)
        return Error("PNG: libpng could not start");
    if (!Convert(job))
        return Error(job.failure ? job.failure : "PNG: conversion failed");
    return Success();
}

}  // namespace

Status PngToSunRaster(ByteSource& png, ByteSink& raster) { return Run(png, raster, Target::SunRaster); }

Status PngToBmp(ByteSource& png, ByteSink& bmp) { return Run(png, bmp, Target::Bmp); }

}  // namespace picture
