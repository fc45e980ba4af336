// Background { groundColors -1 -1 -1  skyColors 0.2 0.2 0.2  scenery "" }
// The colours or picture behind the world.
#include "vrml/QvBackground.h"

#include "vrml/QvTraversal.h"

QvClassTable QvBackground::s_classTable;

QvBackground::QvBackground()
{
    initFields(s_classTable,
               {
                   {"groundColors", &groundColors},
                   {"skyColors", &skyColors},
                   {"scenery", &scenery}
               });

    // -1 lies outside the 0 to 1 range of a colour component, so this default equals no real
    // colour. Indexing needs values to have room for three floats already.
    groundColors.values[0] = -1.0f; groundColors.values[1] = -1.0f; groundColors.values[2] = -1.0f;
    skyColors.values[0] = 0.2f; skyColors.values[1] = 0.2f; skyColors.values[2] = 0.2f;
}

// Needed once per constructed instance, or the table's count never returns to zero.
QvBackground::~QvBackground() { s_classTable.detach(); }

QvFieldTable* QvBackground::getFieldData() { return s_classTable.get(); }

void QvBackground::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Background, this, state); }
