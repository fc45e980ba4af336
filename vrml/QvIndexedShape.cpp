// Kind { coordIndex 0  materialIndex -1  normalIndex -1  textureCoordIndex -1 }
#include "vrml/QvIndexedShape.h"

// Registers the four index lists in the table the derived kind passes in, then marks the three
// optional lists with -1.
QvIndexedShape::QvIndexedShape(QvClassTable& table)
    : m_table(table)
{
    initFields(table,
               {
                   {"coordIndex", &coordIndex},
                   {"materialIndex", &materialIndex},
                   {"normalIndex", &normalIndex},
                   {"textureCoordIndex", &textureCoordIndex}
               });

    materialIndex.values[0] = -1;
    normalIndex.values[0] = -1;
    textureCoordIndex.values[0] = -1;
}

// The table is a static of the derived kind, so the reference outlives the instance.
QvIndexedShape::~QvIndexedShape() { m_table.detach(); }
