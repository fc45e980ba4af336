#include <vector>

#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DAnimator.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm4x4Matrix.h"
#include "world3d/QuelmVUEReader.h"

void Quelm3DContainer::ApplyVUE(QuelmStream* stream, LONG start, LONG end, int mode, int reset)
{
    std::vector<QuelmVUELine> lines;
    QuelmReadVUE(stream, [&lines](const QuelmVUELine& line) { lines.push_back(line); });
    ApplyVUELines(lines, start, end, mode, reset);
}

// Each transform line gives the named child its matrix for the frame of the last frame line.
void Quelm3DContainer::ApplyVUELines(const std::vector<QuelmVUELine>& lines, LONG start, LONG end, int mode,
                                     int reset)
{
    int frame = -1;
    for (const QuelmVUELine& line : lines) {
        if (line.kind == QuelmVUELine::Kind::Frame) {
            frame = line.frame;
            continue;
        }
        // Lines before the first frame line and frames the animators cannot hold are
        // skipped whole: the object gets no animator for them.
        if (line.kind != QuelmVUELine::Kind::Transform || frame < 0 || frame >= QUELM_VUE_FRAMES)
            continue;
        std::string title = line.title;
        QuelmObject* child = ChildObjectFromTitle(title.data());
        if (!child || child->nGetClassID() != QK_CLASSID_3D_OBJECT)
            continue;
        auto* object = dynamic_cast<Quelm3DObject*>(child);
        if (!object)
            continue;
        Quelm4x4Matrix matrix;
        matrix.SetIdentity();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column)
                matrix.m[row * 4 + column] = line.numbers[row * 3 + column];
        }
        object->ApplyVUEFrame(frame, &matrix, static_cast<int>(start), static_cast<int>(end), mode, reset);
    }
}
