// What animates a 3D object: a spin that turns it on every tick and the recorded frames
// of a VUE animation.
#pragma once

#include <cstdint>

#include "kit/QkExport.h"

class Quelm4x4Matrix;

constexpr int QUELM_ANIMATOR_SPIN = 1;
constexpr int QUELM_ANIMATOR_VUE = 2;
constexpr int QUELM_VUE_FRAMES = 300;

class QK_EXPORT Quelm3DSpinRecord {
public:
    Quelm3DSpinRecord(float x, float y, float z, int32_t mode) : x(x), y(y), z(z), mode(mode) {}
    virtual ~Quelm3DSpinRecord() = default;

    float x, y, z;  // degrees turned per tick about the three axes
    int32_t mode;   // 0 global, 1 local, 2 about the centre
};

class QK_EXPORT Quelm3DTransformAnimator {
public:
    Quelm3DTransformAnimator();
    virtual ~Quelm3DTransformAnimator();
    Quelm3DTransformAnimator(const Quelm3DTransformAnimator&) = delete;
    Quelm3DTransformAnimator& operator=(const Quelm3DTransformAnimator&) = delete;

    // Keeps a copy of the matrix as the frame; numbers outside 0 to 299 are ignored.
    virtual int ApplyVUEFrame(int frame, const Quelm4x4Matrix* matrix, int start, int end, int mode, int reset);

    Quelm4x4Matrix* frames[QUELM_VUE_FRAMES] = {};
    int32_t currentFrame = 0;
    int32_t frameCount = 0;
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    int32_t playStart = 0;
    int32_t playEnd = 0;
    int32_t playMode = 0;
};

class QK_EXPORT Quelm3DAnimator {
public:
    Quelm3DAnimator();
    virtual ~Quelm3DAnimator();
    Quelm3DAnimator(const Quelm3DAnimator&) = delete;
    Quelm3DAnimator& operator=(const Quelm3DAnimator&) = delete;

    // Replaces the spin; returns 1.
    virtual int Spin(float x, float y, float z, unsigned long unused, int mode);
    virtual int ApplyVUEFrame(int frame, const Quelm4x4Matrix* matrix, int start, int end, int mode, int reset);

    void SetAnimatorTypeFlagOn(int flags) { m_nTypeFlags |= flags; }
    void SetAnimatorTypeFlagOff(int flags) { m_nTypeFlags &= ~flags; }
    int nGetAnimatorTypeFlags() const { return m_nTypeFlags; }
    Quelm3DSpinRecord* pGetSpinRecord() const { return m_pSpin; }
    Quelm3DTransformAnimator* pGetTransformAnimator() const { return m_pTransform; }

private:
    int32_t m_nTypeFlags = 0;
    Quelm3DSpinRecord* m_pSpin = nullptr;
    Quelm3DTransformAnimator* m_pTransform = nullptr;
};
