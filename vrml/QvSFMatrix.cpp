/*
 * Fills the matrix row by row: the fifth real lands in value[1][0].
 */
#include "vrml/QvSFMatrix.h"

#include "vrml/QvReader.h"

bool QvSFMatrix::readValue(QvReader* reader)
{
    for (auto& row : value)
        for (float& element : row)
            if (!reader->read(element))
                return false;
    return true;
}
