// SFImage: width, height and number of components, then one integer per pixel whose
// bytes are packed most significant first.
#pragma once

#include <vector>

#include "vrml/QvSingleField.h"

class QK_EXPORT QvSFImage : public QvSingleField {
public:
    static constexpr int kMaxComponents = 4;

    bool readValue(QvReader* reader) override;

    short size[2] = {0, 0};   // width, height
    int numComponents = 0;
    std::vector<unsigned char> bytes;
};
