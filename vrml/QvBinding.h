// How a property (materials, normals) is bound to the parts of later shapes. Each
// kind keeps a class table, and so a "Binding" enumeration, of its own.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFEnum.h"

class QK_EXPORT QvBinding : public QvNode {
public:
    ~QvBinding() override;

    QvSFEnum value;

protected:
    explicit QvBinding(QvClassTable& table);

private:
    QvClassTable& m_table;
};
