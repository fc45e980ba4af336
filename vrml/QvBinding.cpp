// Kind { value DEFAULT }
#include "vrml/QvBinding.h"

namespace {

// No value 1.
constexpr QvEnumValue kEnums[] = {
    {"Binding", "DEFAULT", 0}, {"Binding", "OVERALL", 2}, {"Binding", "PER_PART", 3}, {"Binding", "PER_PART_INDEXED", 4}, {"Binding", "PER_FACE", 5}, {"Binding", "PER_FACE_INDEXED", 6}, {"Binding", "PER_VERTEX", 7}, {"Binding", "PER_VERTEX_INDEXED", 8},
};

}  // namespace

// Keeps a reference to the derived class's table for the destructor, so the table must outlive the
// node.
QvBinding::QvBinding(QvClassTable& table)
    : m_table(table)
{
    initFields(table, {{"value", &value}}, kEnums);

    value.value = 0;
    value.setEnums(table.get(), "Binding");
}

// Derived destructors must not detach too, or one node would count twice.
QvBinding::~QvBinding() { m_table.detach(); }
