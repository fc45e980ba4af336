// Lines of text in the current font, one string per line: the fields that plain
// text and annotations share. Each kind keeps a class table, and so an enumeration,
// of its own.
#pragma once

#include "vrml/QvMFFloat.h"
#include "vrml/QvMFString.h"
#include "vrml/QvNode.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvTextShape : public QvNode {
public:
    ~QvTextShape() override;

    QvMFString string;
    QvSFFloat spacing;
    QvSFEnum justification;
    QvMFFloat width;

protected:
    explicit QvTextShape(QvClassTable& table);

private:
    QvClassTable& m_table;
};
