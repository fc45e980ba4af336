// The font and background a container recommends, and greying a child by control ID.
#include "kit/QuelmContainer.h"

#include "kit/QuelmFontMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"

// Answers 1 when a child has the ID, even if its state was already the one asked for, and 0 when
// none has it.
int QuelmContainer::GrayChildState(unsigned int controlID, int gray)
{
    QuelmObject* object = ChildObjectFromControlID(controlID);
    if (!object)
        return 0;
    if (gray)
        object->SetStateFlagOn(QUELM_STATE_GRAYED);
    else
        object->SetStateFlagOff(QUELM_STATE_GRAYED);
    object->Paint(QK_PAINT_ERASE, nullptr, nullptr);
    return 1;
}

int QuelmContainer::GetRecommendedFontForContainer()
{
    int font = nGetFont();
    if (nGetViewType() == QK_VIEW_TABS) {
        // Docked at the left or right edge: the rotated fonts.
        switch (nGetPositionMethod()) {
        case QK_POSITION_DOCK_LEFT:
        case QK_POSITION_SIZE_LEFT: font = 20; break;
        case QK_POSITION_DOCK_RIGHT:
        case QK_POSITION_SIZE_RIGHT: font = 21; break;
        default:
            // Fonts from 20 up are meant for the docked edges, so tabs anywhere else fall back to
            // 1: a font of 21 becomes 1, a font of 12 stays.
            if (font >= 20)
                font = 1;
            break;
        }
    }
    // The font is requested before its number is returned; a rotated one brings 22 and 23 with it.
    if (QuelmFontMgr* fonts = pGetQuelmFontMgr()) {
        fonts->MakeQuelmFont(nullptr, static_cast<char>(font), 0, 0, 0, 0, 0);
        if (font == 20 || font == 21) {
            fonts->MakeQuelmFont(nullptr, 22, 0, 0, 0, 0, 0);
            fonts->MakeQuelmFont(nullptr, 23, 0, 0, 0, 0, 0);
        }
    }
    return font;
}

HBRUSH QuelmContainer::GetRecommendedBackgroundBrushForContainer()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // Without a resource manager there is no brush, and callers get null.
    return resources ? resources->hGetBrush(nGetBackgroundColor()) : nullptr;
}
