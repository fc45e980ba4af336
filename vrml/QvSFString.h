// SFString: one string token, quoted or bare.
#pragma once

#include "vrml/QvSingleField.h"
#include "vrml/QvText.h"

class QK_EXPORT QvSFString : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;
    QvText value;
};
