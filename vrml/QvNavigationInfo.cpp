// NavigationInfo { headlight TRUE  type "walk"  speed 1  collisionRadius 0 }
// How the viewer moves through the world.
#include "vrml/QvNavigationInfo.h"

#include "vrml/QvTraversal.h"

QvClassTable QvNavigationInfo::s_classTable;

QvNavigationInfo::QvNavigationInfo()
{
    // The names are entered in the shared table by the first instance only; the four fields are
    // tied to their node every time.
    initFields(s_classTable,
               {
                   {"headlight", &headlight},
                   {"type", &type},
                   {"speed", &speed},
                   {"collisionRadius", &collisionRadius}
               });

    headlight.value = 1;
    // Writes slot 0 without asking for room, so it relies on a new string list already holding one
    // value.
    type.values[0] = "walk";
    speed.value = 1.0f;
    collisionRadius.value = 0.0f;
}

QvNavigationInfo::~QvNavigationInfo() { s_classTable.detach(); }

QvFieldTable* QvNavigationInfo::getFieldData() { return s_classTable.get(); }

void QvNavigationInfo::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::NavigationInfo, this, state); }
