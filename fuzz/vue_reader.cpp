// VUE animation text through the line reader, from a memory stream as ApplyVUE reads it, with
// every frame recorded by an animator and played back once round.
#include "kit/QuelmStreamMemory.h"
#include "world3d/Quelm3DAnimator.h"
#include "world3d/Quelm4x4Matrix.h"
#include "world3d/QuelmVUEReader.h"

// Each parsed line goes to a callback that either sets the current frame number or records a
// matrix under it; the recorded frames are then stepped through.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuelmStreamMemory stream(data, static_cast<UINT>(size));
    Quelm3DAnimator animator;
    // Stays -1 until a frame line arrives, so a transform ahead of the first one is applied with
    // -1.
    int frame = -1;
    QuelmReadVUE(&stream, [&](const QuelmVUELine& line) {
        if (line.kind == QuelmVUELine::Kind::Frame) {
            frame = line.frame;
            return;
        }
        if (line.title.size() > QUELM_VUE_TITLE_MAX)
            __builtin_trap();
        Quelm4x4Matrix matrix;
        // Four rows of three numbers fill the first three columns of the matrix: numbers[9] lands
        // in m[12].
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column)
                matrix.m[row * 4 + column] = line.numbers[row * 3 + column];
        }
        animator.ApplyVUEFrame(frame, &matrix, frame, frame, frame, frame & 1);
    });
    if (Quelm3DTransformAnimator* vue = animator.pGetTransformAnimator()) {
        float sum = 0;
        for (int tick = 0; tick < QUELM_VUE_FRAMES; ++tick) {
            const int last = vue->frameCount < QUELM_VUE_FRAMES ? vue->frameCount : QUELM_VUE_FRAMES;
            // With a frameCount of 3, index 2 steps to 3 and wraps to 0 before the read.
            if (++vue->currentFrame >= last)
                vue->currentFrame = 0;
            if (const Quelm4x4Matrix* shown = vue->frames[vue->currentFrame])
                sum += shown->m[12];
        }
        (void)sum;
    }
    return 0;
}
