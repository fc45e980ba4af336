// NormalBinding { value DEFAULT }
// How normals are bound to the parts of later shapes.
#include "vrml/QvNormalBinding.h"

#include "vrml/QvTraversal.h"

namespace {

constexpr QvEnumValue kEnums[] = {
    {"Binding", "DEFAULT", 0}, {"Binding", "OVERALL", 2}, {"Binding", "PER_PART", 3}, {"Binding", "PER_PART_INDEXED", 4}, {"Binding", "PER_FACE", 5}, {"Binding", "PER_FACE_INDEXED", 6}, {"Binding", "PER_VERTEX", 7}, {"Binding", "PER_VERTEX_INDEXED", 8},
};

} // namespace

QvClassTable QvNormalBinding::s_classTable;

QvNormalBinding::QvNormalBinding()
{
    initFields(s_classTable,
               {
                   {"value", &value}
               },
               kEnums);

    value.value = 0;
    value.setEnums(s_classTable.get(), "Binding");
}

QvNormalBinding::~QvNormalBinding() { s_classTable.detach(); }

QvFieldTable* QvNormalBinding::getFieldData() { return s_classTable.get(); }

void QvNormalBinding::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::NormalBinding, this, state); }
