// A list of nodes that holds one reference on each.
#pragma once

#include "vrml/QvPointerList.h"

class QvNode;

class QK_EXPORT QvNodeArray : public QvPointerList {
public:
    QvNodeArray() = default;
    ~QvNodeArray();

    void append(QvNode* node);
    // Drops the reference of every node from `start` on.
    void truncate(int start);
    QvNode* operator[](int index) const { return static_cast<QvNode*>(QvPointerList::operator[](index)); }
};
