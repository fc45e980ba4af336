// AnyName { fields [ SFFloat size, MFString tags ]  size 2  tags "a"  Child { } }
// A node type this browser does not know. With a declaration its fields and children
// are read; without one the body is skipped and the node stands in its place.
#include "vrml/QvUnknownNode.h"

#include "vrml/QvTraversal.h"

QvUnknownNode::QvUnknownNode() { m_builtIn = 0; }

QvUnknownNode::~QvUnknownNode() = default;

QvFieldTable* QvUnknownNode::getFieldData() { return &m_fieldTable; }

void QvUnknownNode::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Unknown, this, state); }

void QvUnknownNode::setClassName(const char* name)
{
    m_className = name ? name : "";
    m_hasClassName = name != nullptr;
}
