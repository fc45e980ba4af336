// FontStyle { size 10  family SERIF  style NONE }
// The font of later text.
#include "vrml/QvFontStyle.h"

#include "vrml/QvTraversal.h"

namespace {

// Registers three fields and two enumerations in the class table, sets the defaults and passes
// traversal on with the node's kind. BOLD and ITALIC are separate bits, so a style holding both is
// 1 | 2 = 3.
constexpr QvEnumValue kEnums[] = {
    {"Family", "SERIF", 0}, {"Family", "SANS", 1}, {"Family", "TYPEWRITER", 2},
    {"Style", "NONE", 0}, {"Style", "BOLD", 1}, {"Style", "ITALIC", 2},
};

}  // namespace

QvClassTable QvFontStyle::s_classTable;

QvFontStyle::QvFontStyle()
{
    initFields(s_classTable,
               {
                   {"size", &size},
                   {"family", &family},
                   {"style", &style}
               },
               kEnums);

    size.value = 10.0f;
    family.value = 0;
    style.value = 0;
    // Follows initFields, which receives kEnums; the type name has to be spelled as it is there.
    family.setEnums(s_classTable.get(), "Family");
    style.setEnums(s_classTable.get(), "Style");
}

QvFontStyle::~QvFontStyle() { s_classTable.detach(); }

QvFieldTable* QvFontStyle::getFieldData() { return s_classTable.get(); }

void QvFontStyle::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::FontStyle, this, state); }
