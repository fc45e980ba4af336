// A node with an ordered list of children; the base of every grouping node.
#pragma once

#include "vrml/QvNode.h"

class QK_EXPORT QvGroup : public QvNode {
public:
    QvGroup();
    ~QvGroup() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;
    bool readInstance(QvReader* reader) override;

    virtual QvChildArray* getChildren();
    virtual bool readChildren(QvReader* reader);
    // The same loop; `last` is the last node read, NULL when the list ended normally.
    virtual bool readChildrenInto(QvReader* reader, QvNode*& last);

    QvNode* getChild(int index) const;
    int getNumChildren() const;
    // Appends a child, adding one reference.
    void addChild(QvNode* child);

private:
    static QvClassTable s_classTable;
};
