// Sprite { texture "" }
// A picture that always faces the viewer.
#include "vrml/QvSprite.h"

#include "vrml/QvTraversal.h"

QvClassTable QvSprite::s_classTable;

QvSprite::QvSprite()
{
    // No default is assigned after this call, so until something writes to it texture keeps the
    // value that its own constructor gave it.
    initFields(s_classTable,
               {
                   {"texture", &texture}
               });
}

QvSprite::~QvSprite() { s_classTable.detach(); }

QvFieldTable* QvSprite::getFieldData() { return s_classTable.get(); }

void QvSprite::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Sprite, this, state); }
