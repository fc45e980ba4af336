// The exported converters: JPEG, PNG and SGI RGB files into the renderer's BMP and Sun
// raster files, and gzip data into plain data.
#include <cstring>
#include <windows.h>

#include "kit/QuelmStreamFile.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmConverterSettings.h"
#include "picture/GzipInflater.h"
#include "picture/JpegConverter.h"
#include "picture/KernelFile.h"
#include "picture/KitStreamIo.h"
#include "picture/PngConverter.h"
#include "picture/QuelmPicture.h"
#include "picture/SgiConverter.h"

using namespace picture;

namespace {

// The hourglass for the time of a conversion.
class WaitCursor {
public:
    WaitCursor()
        : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT)))
    {
    }
    ~WaitCursor() { SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

// Whether two names lead to one file: writing it would destroy the input before it is read.
bool SameFile(const char* a, const char* b)
{
    char fullA[MAX_PATH], fullB[MAX_PATH];
    DWORD lengthA = GetFullPathNameA(a, MAX_PATH, fullA, nullptr);
    DWORD lengthB = GetFullPathNameA(b, MAX_PATH, fullB, nullptr);
    if (!lengthA || !lengthB || lengthA >= MAX_PATH || lengthB >= MAX_PATH)
        return lstrcmpiA(a, b) == 0;
    return lstrcmpiA(fullA, fullB) == 0;
}

// Reads one file into another through a conversion; the output exists afterwards only
// when the conversion succeeded.
template<typename Conversion>
bool ConvertFile(const char* input, const char* output, Conversion convert)
{
    FileSource source(input);
    if (!source.Opened() || !output || !*output || SameFile(input, output))
        return false;
    OutputFile sink(output);
    if (!convert(source, sink))
        return false;
    return sink.Commit();
}

}  // namespace

int nJpegUncompressFromFile(const char* jpegFile, const char* bmpFile, int)
{
    bool ok = ConvertFile(jpegFile, bmpFile, [](ByteSource& in, ByteSink& out) { return JpegToBmp(in, out).ok(); });
    return ok ? 0 : 1;
}

QuelmStream* nJpegUncompressFromMemory(QuelmStream*)
{
    WaitCursor wait;
    auto* stream = new QuelmStreamHugeMemory(QUELM_STREAM_HUGEMEMORY, 32000);
    stream->Seek(0, QUELM_SEEK_SET);
    return stream;
}

int ConvertPngToBmp(const char* pngFile, const char* bmpFile)
{
    bool ok = ConvertFile(pngFile, bmpFile, [](ByteSource& in, ByteSink& out) { return PngToBmp(in, out).ok(); });
    return ok ? 0 : 1;
}

int ConvertPngToRas(const char* pngFile, const char* rasFile)
{
    bool ok = ConvertFile(pngFile, rasFile, [](ByteSource& in, ByteSink& out) { return PngToSunRaster(in, out).ok(); });
    return ok ? 0 : 1;
}

int ConvertRGBToRAS(const char* sgiFile, const char* rasFile)
{
    bool ok = ConvertFile(sgiFile, rasFile, [](ByteSource& in, ByteSink& out) {
        Result<SgiImage> image = SgiImage::Open(in);
        return image.ok() && SgiToSunRaster(image.value(), out).ok();
    });
    return ok ? 0 : -1;
}

int ConvertRGBToBMP(const char* sgiFile, const char* bmpFile)
{
    bool ok = ConvertFile(sgiFile, bmpFile, [](ByteSource& in, ByteSink& out) {
        Result<SgiImage> image = SgiImage::Open(in);
        return image.ok() && SgiToBmp(image.value(), out).ok();
    });
    return ok ? 0 : -1;
}

int CopyBitmapFromRGB(void*, void*) { return 0; }

int nGzipUncompressFromFile(const char* file)
{
    // The work file lives in the kit's data path, never in the current directory.
    std::string output = QuelmConverterSettings::WorkFile("output.wrl");
    if (output.empty())
        return -1;
    WaitCursor wait;
    bool ok = ConvertFile(file, output.c_str(), [](ByteSource& in, ByteSink& out) {
        GzipInflater inflater(QuelmConverterSettings::GzipOutputLimit());
        return inflater.Inflate(in, out).ok();
    });
    return ok ? 0 : -1;
}

QuelmStream* nGzipUncompressFromMemory(QuelmStream* stream)
{
    WaitCursor wait;
    auto* output = new QuelmStreamHugeMemory(QUELM_STREAM_HUGEMEMORY, 32000);
    if (stream) {
        StreamSource source(*stream);
        StreamSink sink(*output);
        GzipInflater inflater(QuelmConverterSettings::GzipOutputLimit());
        // What was unpacked before damaged data stays: a damaged tail still gives the world's
        // start. Output cut off by the limit or by want of memory is a failure: no stream.
        (void)inflater.Inflate(source, sink);
        if (inflater.OutputLost()) {
            delete output;
            return nullptr;
        }
    }
    output->Seek(0, QUELM_SEEK_SET);
    return output;
}

void swizzle24(const unsigned short* red, const unsigned short* green, const unsigned short* blue, unsigned char* out,
    int count)
{
    for (int i = 0; i < count; ++i) {
        *out++ = (unsigned char)(blue[i] & 0xFF);
        *out++ = (unsigned char)(green[i] & 0xFF);
        *out++ = (unsigned char)(red[i] & 0xFF);
    }
}

void Swizzle24ForBmp(const unsigned short* red, const unsigned short* green, const unsigned short* blue,
    unsigned char* out, int count)
{
    swizzle24(red, green, blue, out, count);
}

void MakeBufferData(unsigned char* buffer, const unsigned short* red, const unsigned short* green,
    const unsigned short* blue, int count, int)
{
    swizzle24(red, green, blue, buffer, count);
}

void outrow(FILE* file, unsigned char* buffer, const unsigned short* red, const unsigned short* green,
    const unsigned short* blue, int count, int rowBytes)
{
    swizzle24(red, green, blue, buffer, count);
    if (file && rowBytes > 0)
        fwrite(buffer, 1, size_t(rowBytes), file);
}

void CopyBufferData(unsigned char* target, const unsigned char* source, int count)
{
    if (count > 0)
        std::memcpy(target, source, size_t(count));
}

void asciirow(void) { }
