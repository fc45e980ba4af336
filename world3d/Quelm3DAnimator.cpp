/*
 * Stores the motion data of a 3D object: one spin record and up to 300 matrix frames.
 * Quelm3DAnimator owns both, creates the frame store when a valid frame number arrives and
 * forwards the call to it. Frame 0 discards the earlier store, so a recording has to send it
 * first. Both ApplyVUEFrame methods return 1 whether or not a frame was kept.
 */
#include "world3d/Quelm3DAnimator.h"

#include <climits>
#include <new>

#include "world3d/Quelm4x4Matrix.h"

Quelm3DTransformAnimator::Quelm3DTransformAnimator() = default;

Quelm3DTransformAnimator::~Quelm3DTransformAnimator()
{
    for (Quelm4x4Matrix*& frame : frames) {
        delete frame;
        frame = nullptr;
    }
    currentFrame = 0;
    frameCount = 0;
}

int Quelm3DTransformAnimator::ApplyVUEFrame(int frame, const Quelm4x4Matrix* matrix, int start, int end, int mode,
                                            int reset)
{
    if (frame < 0 || frame >= QUELM_VUE_FRAMES || !matrix)
        return 1;
    delete frames[frame];
    frames[frame] = new (std::nothrow) Quelm4x4Matrix;
    if (!frames[frame])
        return 1;
    for (int i = 0; i < 16; ++i)
        frames[frame]->m[i] = matrix->m[i];
    // Every call counts, a replaced frame too.
    if (frameCount < INT32_MAX)
        ++frameCount;
    // Negative values mean "keep": after a start of 10, passing -1 leaves 10.
    if (start >= 0)
        startFrame = start;
    if (end >= 0)
        endFrame = end;
    if (mode >= 0)
        playMode = mode;
    // Without reset, the play range stays put while startFrame and endFrame change.
    if (reset) {
        playStart = startFrame;
        playEnd = endFrame;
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
    // If the allocation fails, m_pSpin is null and the old spin is gone.
    m_pSpin = new (std::nothrow) Quelm3DSpinRecord(x, y, z, mode);
    return 1;
}

int Quelm3DAnimator::ApplyVUEFrame(int frame, const Quelm4x4Matrix* matrix, int start, int end, int mode, int reset)
{
    if (frame < 0 || frame >= QUELM_VUE_FRAMES)
        return 1;
    // Frame 0 starts a new recording.
    if (frame == 0 && m_pTransform) {
        delete m_pTransform;
        m_pTransform = nullptr;
    }
    if (!m_pTransform)
        m_pTransform = new (std::nothrow) Quelm3DTransformAnimator;
    if (m_pTransform)
        m_pTransform->ApplyVUEFrame(frame, matrix, start, end, mode, reset);
    return 1;
}
