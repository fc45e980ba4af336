#include "world3d/Quelm3DAnimator.h"

#include <new>

#include "world3d/Quelm4x4Matrix.h"

Quelm3DTransformAnimator::Quelm3DTransformAnimator() = default;

Quelm3DTransformAnimator::~Quelm3DTransformAnimator()
{
    for (Quelm4x4Matrix*& frame : frames) {
        delete frame;
        frame = nullptr;
    }
}

int Quelm3DTransformAnimator::ApplyVUEFrame(int frame, const Quelm4x4Matrix* matrix, int start, int end, int mode,
                                            int reset)
{
    if (frame < 0 || frame >= QUELM_VUE_FRAMES || !matrix)
        return 1;
    if (!frames[frame])
        frames[frame] = new (std::nothrow) Quelm4x4Matrix;
    if (frames[frame]) {
        for (int i = 0; i < 16; ++i)
            frames[frame]->m[i] = matrix->m[i];
    }
    if (frameCount < QUELM_VUE_FRAMES)
        ++frameCount;
    startFrame = start;
    endFrame = end;
    playMode = mode;
    if (reset) {
        playStart = start;
        playEnd = end;
    }
    return 1;
}

Quelm3DAnimator::Quelm3DAnimator() = default;

Quelm3DAnimator::~Quelm3DAnimator()
{
    delete m_pSpin;
    delete m_pTransform;
}

int Quelm3DAnimator::Spin(float x, float y, float z, unsigned long, int mode)
{
    delete m_pSpin;
    m_pSpin = new (std::nothrow) Quelm3DSpinRecord(x, y, z, mode);
    return 1;
}

int Quelm3DAnimator::ApplyVUEFrame(int frame, const Quelm4x4Matrix* matrix, int start, int end, int mode, int reset)
{
    if (frame < 0 || frame >= QUELM_VUE_FRAMES)
        return 1;
    if (!m_pTransform)
        m_pTransform = new (std::nothrow) Quelm3DTransformAnimator;
    if (m_pTransform)
        m_pTransform->ApplyVUEFrame(frame, matrix, start, end, mode, reset);
    return 1;
}
