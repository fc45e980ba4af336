// TextureCoordinate2 { point 0 0 }
// The texture coordinates later shapes index.
#include "vrml/QvTextureCoordinate2.h"

#include "vrml/QvTraversal.h"

QvClassTable QvTextureCoordinate2::s_classTable;

QvTextureCoordinate2::QvTextureCoordinate2()
{
    // The constructor assigns no value to point, so a new node holds what the field's own
    // constructor left there.
    initFields(s_classTable,
               {
                   {"point", &point}
               });
}

// Balances the initFields call of the constructor on the same shared table.
QvTextureCoordinate2::~QvTextureCoordinate2() { s_classTable.detach(); }

QvFieldTable* QvTextureCoordinate2::getFieldData() { return s_classTable.get(); }

void QvTextureCoordinate2::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::TextureCoordinate2, this, state); }
