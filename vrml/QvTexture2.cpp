// Texture2 { filename ""  image 0 0 0  wrapS REPEAT  wrapT REPEAT }
// The texture of later shapes, from a file or inline.
#include "vrml/QvTexture2.h"

#include "vrml/QvTraversal.h"
#include "vrml/QvReader.h"

namespace {

constexpr QvEnumValue kEnums[] = {
    {"Wrap", "REPEAT", 0}, {"Wrap", "CLAMP", 1},
};

}  // namespace

QvClassTable QvTexture2::s_classTable;

QvTexture2::QvTexture2()
{
    initFields(s_classTable,
               {
                   {"filename", &filename},
                   {"image", &image},
                   {"wrapS", &wrapS},
                   {"wrapT", &wrapT}
               },
               kEnums);

    wrapS.value = 0;
    wrapT.value = 0;
    wrapS.setEnums(s_classTable.get(), "Wrap");
    wrapT.setEnums(s_classTable.get(), "Wrap");
}

QvTexture2::~QvTexture2() { s_classTable.detach(); }

QvFieldTable* QvTexture2::getFieldData() { return s_classTable.get(); }

void QvTexture2::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Texture2, this, state); }

bool QvTexture2::readInstance(QvReader* reader)
{
    if (!QvNode::readInstance(reader))
        return false;
    // An image given next to a file name counts as not given: the file wins.
    if (!filename.isDefault()) {
        readImage();
        image.setDefault(true);
    }
    return true;
}

bool QvTexture2::readImage() { return true; }
