/*
 * Keeps one handler slot per node kind and dispatches nodes through it. A registered handler
 * replaces the default walk, so a group's handler must call traverseChildren itself if its
 * children are to be visited. Each child's traverse is then called in turn.
 */
#include "vrml/QvTraversal.h"

#include "vrml/QvChildArray.h"
#include "vrml/QvNode.h"

namespace {
QvTraverseHandler g_handlers[static_cast<int>(QvNodeKind::Count)] = {};
}

void QvTraversal::setHandler(QvNodeKind kind, QvTraverseHandler handler)
{
    if (kind >= QvNodeKind::AsciiText && kind < QvNodeKind::Count)
        g_handlers[static_cast<int>(kind)] = handler;
}

QvTraverseHandler QvTraversal::getHandler(QvNodeKind kind)
{
    if (kind >= QvNodeKind::AsciiText && kind < QvNodeKind::Count)
        return g_handlers[static_cast<int>(kind)];
    return nullptr;
}

void QvTraversal::run(QvNodeKind kind, QvNode* node, QvBuildState* state)
{
    if (QvTraverseHandler handler = getHandler(kind))
        handler(node, state);
    else
        traverseChildren(node, state);
}

void QvTraversal::traverseChildren(QvNode* node, QvBuildState* state)
{
    QvChildArray* children = node->getChildList();
    if (!children)
        return;
    // Length is read again on each pass, and empty slots are skipped.
    for (int i = 0; i < children->getLength(); ++i)
        if (QvNode* child = (*children)[i])
            child->traverse(state);
}
