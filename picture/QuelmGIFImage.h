// A DIB picture decoded from the first image of a GIF file or stream, with the
// transparent colour its graphic control extension names.
#pragma once

#include "picture/GifDecoder.h"
#include "picture/QuelmDIBImage.h"

class QK_EXPORT QuelmGIFImage : public QuelmDIBImage {
public:
    QuelmGIFImage() = default;
    ~QuelmGIFImage() override = default;

    // 1 when a picture was decoded, 0 otherwise (the picture is then empty).
    int LoadFromStream(QuelmStream* stream) override;
    int LoadFromFile(const char* name) override;

    BYTE bGetHasTransparency() const { return m_decoder.HasTransparency() ? 1 : 0; }
    // Red | green << 8 | blue << 16.
    COLORREF crGetTransparentColor() const { return m_decoder.TransparentColor(); }
    DWORD dwGetTransparentIndex() const { return m_decoder.TransparentIndex(); }
    const picture::GifDecoder& Decoder() const { return m_decoder; }

private:
    int Load(picture::ByteSource& source);

    picture::GifDecoder m_decoder;
};
