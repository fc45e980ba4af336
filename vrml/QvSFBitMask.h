// SFBitMask: one value name, or names joined by "|" in parentheses, ORed together.
#pragma once

#include "vrml/QvSFEnum.h"

class QK_EXPORT QvSFBitMask : public QvSFEnum {
public:
    bool readValue(QvReader* reader) override;
};
