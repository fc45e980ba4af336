/*
 * Decodes a JPEG through libjpeg and hands its rows to JpegBmpWriter. JpegToBmp fills in the
 * callback tables, Decode runs the library under setjmp, and the source callbacks pull bytes from
 * the ByteSource in pieces. A fatal error jumps back into Decode, which returns false, and
 * JpegToBmp turns the stored message into the returned error. The sink receives nothing until
 * Decode has succeeded and the writer's Finish runs.
 */
#include "picture/JpegConverter.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// libjpeg's header needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "kit/QuelmConverterSettings.h"
#include "picture/JpegBmpWriter.h"
#include "picture/PackedDib.h"
#include "picture/PictureLimits.h"

namespace picture {

namespace {

constexpr size_t kInputPiece = 16384;
// libjpeg's own working memory (coefficient buffers of progressive files) is capped.
constexpr long kJpegMemoryLimit = 512L << 20;

// base must stay the first member: libjpeg hands back a pointer to it, which the callbacks cast to
// the whole struct. failure stays null when libjpeg itself raised the error, and a general message
// is used then.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    const char* failure;
};

// As with ErrorManager, base comes first so that cinfo->src can be cast back.
struct SourceManager {
    jpeg_source_mgr base;
    ByteSource* source;
    JOCTET buffer[kInputPiece];
};

// libjpeg requires that error_exit does not return, so control leaves through longjmp to the
// setjmp in Decode.
void OnErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    longjmp(err->jump, 1);
}

// Warnings are dropped, so damage that libjpeg can recover from does not stop the decoding.
void OnMessage(j_common_ptr, int) { }
void OnOutput(j_common_ptr) { }

void InitSource(j_decompress_ptr) { }

boolean FillInput(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    size_t n = src->source->Read(src->buffer, sizeof src->buffer);
    if (n == 0) {
        // A truncated file is refused rather than padded with a made-up end marker.
        reinterpret_cast<ErrorManager*>(cinfo->err)->failure = "JPEG: file truncated";
        // ERREXIT ends in OnErrorExit and does not come back, so on return from FillInput the
        // buffer holds at least one byte.
        ERREXIT(cinfo, JERR_INPUT_EOF);
    }
    src->base.next_input_byte = src->buffer;
    src->base.bytes_in_buffer = n;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    // A skip may span several buffers: skipping 20,000 with 5,000 buffered uses those up, refills,
    // and takes 15,000 from the next piece.
    while (count > 0) {
        if (src->base.bytes_in_buffer == 0)
            FillInput(cinfo);
        size_t n = size_t(count) < src->base.bytes_in_buffer ? size_t(count) : src->base.bytes_in_buffer;
        src->base.next_input_byte += n;
        src->base.bytes_in_buffer -= n;
        count -= long(n);
    }
}

void TermSource(j_decompress_ptr) { }

int NextByte(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    if (src->base.bytes_in_buffer == 0)
        FillInput(cinfo);
    --src->base.bytes_in_buffer;
    return *src->base.next_input_byte++;
}

// COM markers: a 16-bit big-endian length that counts itself, then the text, skipped.
boolean SkipComment(j_decompress_ptr cinfo)
{
    // Bytes 00 10 give a length of 16, which leaves 14 bytes of text to skip.
    int length = NextByte(cinfo) << 8;
    length |= NextByte(cinfo);
    if (length < 2) {
        reinterpret_cast<ErrorManager*>(cinfo->err)->failure = "JPEG: comment marker shorter than its length field";
        ERREXIT(cinfo, JERR_BAD_LENGTH);
    }
    SkipInput(cinfo, length - 2);
    return TRUE;
}

// Lives in JpegToBmp's frame, outside the one longjmp returns to, so its vectors and the
// decompressor are released normally after a failure.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    SourceManager src;
    bool created = false;
    std::vector<uint8_t> scanlines;
    std::vector<uint8_t> bgr;

    ~JpegJob()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Adobe writers store CMYK inverted; each channel is then the amount of light kept.
void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, uint32_t width)
{
    for (uint32_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        unsigned k = cmyk[3];
        // C, M, Y, K of 200, 100, 50, 128 give blue 25, green 50, red 100.
        bgr[0] = uint8_t(cmyk[2] * k / 255);
        bgr[1] = uint8_t(cmyk[1] * k / 255);
        bgr[2] = uint8_t(cmyk[0] * k / 255);
    }
}

// Runs inside the setjmp frame: no object with a destructor is made here.
bool Decode(JpegJob& job, JpegBmpWriter& writer)
{
    j_decompress_ptr cinfo = &job.cinfo;
    if (setjmp(job.err.jump))
        return false;
    jpeg_create_decompress(cinfo);
    job.created = true;
    // These settings follow jpeg_create_decompress because it clears the struct, keeping the error
    // manager, and sets up the memory manager and marker reader they rely on.
    cinfo->mem->max_memory_to_use = kJpegMemoryLimit;
    cinfo->src = &job.src.base;
    jpeg_set_marker_processor(cinfo, JPEG_COM, SkipComment);

    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width == 0 || cinfo->image_height == 0 || cinfo->image_width > kMaxPictureSide ||
        cinfo->image_height > kMaxPictureSide) {
        job.err.failure = "JPEG: picture larger than the decoder accepts";
        return false;
    }
    bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    // Must be set between jpeg_read_header, which picks a default, and jpeg_start_decompress.
    // libjpeg turns YCCK into CMYK but not into RGB, so CmykToBgr does the last step.
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);

    uint32_t width = cinfo->output_width;
    uint32_t height = cinfo->output_height;
    int components = cinfo->output_components;
    size_t rowBytes = size_t(width) * components;
    // Checked against the padded 24-bit output size before the row buffers are allocated.
    if (uint64_t(DibStride(24, width)) * height > QuelmConverterSettings::PictureLimit()) {
        job.err.failure = "JPEG: picture larger than the picture limit";
        return false;
    }
    int batch = cinfo->rec_outbuf_height > 0 ? cinfo->rec_outbuf_height : 1;
    job.scanlines.resize(rowBytes * batch);
    job.bgr.resize(size_t(width) * 3);
    JSAMPROW rows[16];
    // rows has 16 entries, so a larger recommended batch is cut to fit.
    if (batch > 16)
        batch = 16;
    for (int i = 0; i < batch; ++i)
        rows[i] = job.scanlines.data() + rowBytes * i;

    writer.Start(width, height);
    while (cinfo->output_scanline < cinfo->output_height) {
        // libjpeg may deliver fewer rows than asked for, so just the got rows are passed on.
        JDIMENSION got = jpeg_read_scanlines(cinfo, rows, JDIMENSION(batch));
        for (JDIMENSION i = 0; i < got; ++i) {
            if (cmyk) {
                CmykToBgr(rows[i], job.bgr.data(), width);
                writer.PutRow(job.bgr.data());
            } else {
                writer.PutRow(rows[i]);
            }
        }
    }
    // Reads on to the end marker, so a file cut off after its last row still fails here, before
    // anything is written.
    jpeg_finish_decompress(cinfo);
    return true;
}

}  // namespace

Status JpegToBmp(ByteSource& jpeg, ByteSink& bmp)
{
    JpegJob job;
    std::memset(&job.cinfo, 0, sizeof job.cinfo);
    job.cinfo.err = jpeg_std_error(&job.err.base);
    job.err.base.error_exit = OnErrorExit;
    job.err.base.emit_message = OnMessage;
    job.err.base.output_message = OnOutput;
    job.err.failure = nullptr;
    job.src.base.init_source = InitSource;
    job.src.base.fill_input_buffer = FillInput;
    job.src.base.skip_input_data = SkipInput;
    job.src.base.resync_to_restart = jpeg_resync_to_restart;
    job.src.base.term_source = TermSource;
    job.src.base.next_input_byte = nullptr;
    job.src.base.bytes_in_buffer = 0;
    job.src.source = &jpeg;

    JpegBmpWriter writer(bmp);
    if (!Decode(job, writer))
        return Error(job.err.failure ? job.err.failure : "JPEG: libjpeg refused the file");
    return writer.Finish();
}

}  // namespace picture
