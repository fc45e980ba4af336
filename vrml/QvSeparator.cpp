// Separator { renderCulling AUTO  renderCaching AUTO }
// A group that keeps the properties it sets to itself.
// Children follow the fields.
#include "vrml/QvSeparator.h"

#include "vrml/QvTraversal.h"

namespace {

constexpr QvEnumValue kEnums[] = {
    {"CullEnabled", "ON", 1}, {"CullEnabled", "OFF", 0}, {"CullEnabled", "AUTO", 2},
    {"CacheEnabled", "ON", 1}, {"CacheEnabled", "OFF", 0}, {"CacheEnabled", "AUTO", 2},
};

}  // namespace

QvClassTable QvSeparator::s_classTable;

QvSeparator::QvSeparator()
{
    initFields(s_classTable,
               {
                   {"renderCulling", &renderCulling},
                   {"renderCaching", &renderCaching}
               },
               kEnums);

    renderCulling.value = 2;
    renderCaching.value = 2;
    renderCulling.setEnums(s_classTable.get(), "CullEnabled");
    renderCaching.setEnums(s_classTable.get(), "CacheEnabled");
}

QvSeparator::~QvSeparator() { s_classTable.detach(); }

QvFieldTable* QvSeparator::getFieldData() { return s_classTable.get(); }

void QvSeparator::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Separator, this, state); }
