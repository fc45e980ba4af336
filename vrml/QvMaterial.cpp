// Material {
//     ambientColor 0.2 0.2 0.2
//     diffuseColor 0.8 0.8 0.8
//     specularColor 0 0 0
//     emissiveColor 0 0 0
//     shininess 0.2
//     transparency 0
// }
// The surface of later shapes.
#include "vrml/QvMaterial.h"

#include "vrml/QvTraversal.h"

// Registers six list fields in the class table, writes the defaults that differ from zero and
// passes traversal on with the node's kind.
QvClassTable QvMaterial::s_classTable;

QvMaterial::QvMaterial()
{
    initFields(s_classTable,
               {
                   {"ambientColor", &ambientColor},
                   {"diffuseColor", &diffuseColor},
                   {"specularColor", &specularColor},
                   {"emissiveColor", &emissiveColor},
                   {"shininess", &shininess},
                   {"transparency", &transparency}
               });

    // Fills the three components of the first colour, which relies on the list already holding
    // one. The specular, emissive and transparency lists are not written here and keep what their
    // own constructors gave them.
    ambientColor.values[0] = 0.2f; ambientColor.values[1] = 0.2f; ambientColor.values[2] = 0.2f;
    diffuseColor.values[0] = 0.8f; diffuseColor.values[1] = 0.8f; diffuseColor.values[2] = 0.8f;
    shininess.values[0] = 0.2f;
}

QvMaterial::~QvMaterial() { s_classTable.detach(); }

QvFieldTable* QvMaterial::getFieldData() { return s_classTable.get(); }

void QvMaterial::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Material, this, state); }
