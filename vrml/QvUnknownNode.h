// A node whose type name the browser does not know: with a "fields" declaration it
// reads its declared fields and its children; without one it is a bodiless
// placeholder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vrml/QvFieldBase.h"
#include "vrml/QvFieldTable.h"
#include "vrml/QvGroup.h"

class QK_EXPORT QvUnknownNode : public QvGroup {
public:
    QvUnknownNode();
    ~QvUnknownNode() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    void setClassName(const char* name);
    // NULL for a placeholder.
    const char* getClassName() const { return m_hasClassName ? m_className.c_str() : nullptr; }
    void adoptField(QvFieldBase* field) { m_ownFields.emplace_back(field); }

private:
    std::string m_className;
    bool m_hasClassName = false;
    QvFieldTable m_fieldTable;
    std::vector<std::unique_ptr<QvFieldBase>> m_ownFields;
};
