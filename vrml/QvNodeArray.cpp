#include "vrml/QvNodeArray.h"

#include "vrml/QvNode.h"

QvNodeArray::~QvNodeArray() { truncate(0); }

void QvNodeArray::append(QvNode* node)
{
    QvPointerList::append(node);
    if (node)
        node->ref();
}

void QvNodeArray::truncate(int start)
{
    if (start < 0)
        start = 0;
    // Shorten first so that a node deleted below never sees itself still listed.
    int count = getLength();
    setLength(start < count ? start : count);
    for (int i = start; i < count; ++i)
        if (QvNode* node = static_cast<QvNode*>(pointers()[i]))
            node->unref();
}
