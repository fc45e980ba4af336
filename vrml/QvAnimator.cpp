// Animator { filename ""  objectname ""  playmode NONE  defaultanimation FALSE  startframe 0  endframe 0 }
// Plays frames of a VUE animation file on a named object.
#include "vrml/QvAnimator.h"

#include "vrml/QvTraversal.h"

namespace {

constexpr QvEnumValue kEnums[] = {
    {"Playmode", "NONE", 0}, {"Playmode", "ONCE", 1}, {"Playmode", "ONCEREVERSE", 2}, {"Playmode", "LOOP", 3}, {"Playmode", "LOOPREVERSE", 4},
};

}  // namespace

QvClassTable QvAnimator::s_classTable;

QvAnimator::QvAnimator()
{
    // The class table is static and shared by the instances, while the field addresses listed here
    // belong to this one object.
    initFields(s_classTable,
               {
                   {"filename", &filename},
                   {"objectname", &objectname},
                   {"playmode", &playmode},
                   {"defaultanimation", &defaultanimation},
                   {"startframe", &startframe},
                   {"endframe", &endframe}
               },
               kEnums);

    // 0 is NONE in kEnums, so a new node has no play mode until one is set.
    playmode.value = 0;
    defaultanimation.value = 0;
    startframe.value = 0;
    endframe.value = 0;
    // The name has to match the first column of kEnums. This follows initFields, which is given
    // those values together with the class table.
    playmode.setEnums(s_classTable.get(), "Playmode");
}

QvAnimator::~QvAnimator() { s_classTable.detach(); }

QvFieldTable* QvAnimator::getFieldData() { return s_classTable.get(); }

void QvAnimator::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Animator, this, state); }
