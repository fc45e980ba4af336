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
