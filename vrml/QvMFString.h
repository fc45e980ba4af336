// MFString: a list of string tokens.
#pragma once

#include <vector>

#include "vrml/QvMultiField.h"
#include "vrml/QvText.h"

class QK_EXPORT QvMFString : public QvMultiField {
public:
    QvMFString();
    bool allocValues(int count) override;
    bool read1Value(QvReader* reader, int index) override;
    void trimToSize() override;

    QvText* values = nullptr;   // num strings

private:
    std::vector<QvText> m_strings;
};
