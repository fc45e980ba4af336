// WWWAnchor { name ""  description ""  map NONE  target ""  renderCulling AUTO  renderCaching AUTO }
// A group whose shapes lead to a URL when clicked.
// Children follow the fields.
#include "vrml/QvWWWAnchor.h"

#include "vrml/QvTraversal.h"

namespace {

// The first string groups rows into an enumeration, so ON, OFF and AUTO can appear twice without
// clashing. The numbers do not follow row order: OFF is 0, ON is 1 and AUTO is 2.
constexpr QvEnumValue kEnums[] = {
    {"CullEnabled", "ON", 1}, {"CullEnabled", "OFF", 0}, {"CullEnabled", "AUTO", 2},
    {"CacheEnabled", "ON", 1}, {"CacheEnabled", "OFF", 0}, {"CacheEnabled", "AUTO", 2},
    {"Map", "NONE", 0}, {"Map", "POINT", 1},
};

}  // namespace

QvClassTable QvWWWAnchor::s_classTable;

QvWWWAnchor::QvWWWAnchor()
{
    initFields(s_classTable,
               {
                   {"name", &name},
                   {"description", &description},
                   {"map", &map},
                   {"target", &target},
                   {"renderCulling", &renderCulling},
                   {"renderCaching", &renderCaching}
               },
               kEnums);

    map.value = 0;
    // 2 is AUTO in both the CullEnabled and CacheEnabled rows.
    renderCulling.value = 2;
    renderCaching.value = 2;
    // Each name must match a first string in kEnums, and the calls follow initFields, which
    // receives those rows.
    map.setEnums(s_classTable.get(), "Map");
    renderCulling.setEnums(s_classTable.get(), "CullEnabled");
    renderCaching.setEnums(s_classTable.get(), "CacheEnabled");
}

QvWWWAnchor::~QvWWWAnchor() { s_classTable.detach(); }

QvFieldTable* QvWWWAnchor::getFieldData() { return s_classTable.get(); }

// With no handler registered for this kind, run just walks the children and does not look at name
// or target.
void QvWWWAnchor::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::WWWAnchor, this, state); }
