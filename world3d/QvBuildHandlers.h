// The build's traverse routines by family, registered for the parser's node kinds.
#pragma once

class QvBuildState;
class QvNode;

void QvRegisterPropertyHandlers();
void QvRegisterGroupHandlers();
void QvRegisterShapeHandlers();
void QvRegisterWorldInfoHandlers();

// Counts one node against the build's budget: false when the build has stopped.
bool QvBuildVisit(QvBuildState* state);
// Traverses the node's children in order, reading the count again after each child,
// until the build stops.
void QvBuildChildren(QvNode* node, QvBuildState* state);
// Marks the nodes under `root` that the build reaches once only (neither named nor used
// again, under ancestors that are neither), so that a separator among them lets go of
// its children once it is built. For a tree that is freed when the build ends.
void QvBuildReleaseAfterUse(QvNode* root, QvBuildState* state);
