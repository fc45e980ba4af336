// The shapes made from indices into the current coordinates, one list of indices
// per binding; -1 ends a face, a line or a strip. Each kind keeps a class table of
// its own.
#pragma once

#include "vrml/QvMFLong.h"
#include "vrml/QvNode.h"

class QK_EXPORT QvIndexedShape : public QvNode {
public:
    ~QvIndexedShape() override;

    QvMFLong coordIndex;
    QvMFLong materialIndex;
    QvMFLong normalIndex;
    QvMFLong textureCoordIndex;

protected:
    explicit QvIndexedShape(QvClassTable& table);

private:
    QvClassTable& m_table;
};
