// The operations of a container that take the fields of a layout header, in the order
// StreamInFile applies them, with the steps of the load between them.
//
// The second and third strings and the reserved fields are carried, not applied; the
// filter the header gives is replaced after the list ("*.*"), and the working directory
// follows from the container's file.
#pragma once

#include <tuple>

#include "kit/QuelmContainer.h"
#include "kit/QuelmRecordFields.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"

inline constexpr auto QK_HEADER_APPLIED = [] {
    using H = CONTAINERCTR_fstrUCT;
    using C = QuelmContainer;
    using O = QuelmObject;
    // A stored 0 is taken as focusable.
    constexpr auto focusable = [](C* c, uint8_t stored) { c->bSetFocusable(static_cast<char>(stored ? stored : 1)); };
    constexpr auto searchSpecs = [](C* c, char (&specs)[QK_HEADER_SEARCH_SPECS][QK_HEADER_STRING_SIZE],
                                    int8_t (&kinds)[QK_HEADER_SEARCH_SPECS]) {
        c->SetSearchSpecs(specs[0], kinds[0], specs[1], kinds[1], specs[2], kinds[2], specs[3], kinds[3], specs[4],
                          kinds[4]);
    };
    // A header without an area of its own gets the area of a new window, cascaded by the
    // number of windows the session already holds.
    constexpr auto cascadedImageArea = [](C* c, RECT* stored) {
        RECT area = *stored;
        if (area.bottom < 2) {
            area = *c->rcGetRecommendedImageArea(-1, nullptr, -1, -1, -1);
            QuelmContainer* session = c->pGetSessionContainer();
            const int shift = session ? 10 * session->nGetTotalObjects() : 0;
            OffsetRect(&area, shift, shift);
        }
        c->rcSetImageArea(&area);
    };
    // The steps of the load between the fields.
    constexpr QkStep defaultPaths{[](C* c, H&) { c->nSetUseDefaultPaths(QK_PATHS_DEFAULT); }};
    // Tabs and trees select one child.
    constexpr QkStep multipleSelection{[](C* c, H& h) {
        c->bSetMultipleSelection(h.viewType == QK_VIEW_TABS || h.viewType == QK_VIEW_TREE ? 0 : 1);
    }};
    constexpr QkStep notVirtual{[](C* c, H&) { c->bSetVirtualContainer(0); }};
    constexpr QkStep scrollReset{[](C* c, H&) {
        c->nSetVscrollPos(0);
        c->nSetVscrollInc(0);
        c->nSetVscrollMax(0);
        c->nSetHscrollPos(0);
        c->nSetHscrollInc(0);
        c->nSetHscrollMax(0);
    }};
    // A colour above the 16 standard ones has a brush of its own, let go of first.
    constexpr QkStep brushRelease{[](C* c, H&) {
        QuelmResourceMgr* resources = c->pGetQuelmResourceMgr();
        if (c->nGetBackgroundColor() > 16 && resources)
            resources->DeleteABrush(c->nGetBackgroundColor());
    }};
    return std::tuple{
        QkApplied{&H::title, static_cast<void (O::*)(char*)>(&O::SetTitle)},
        QkApplied{&H::filter, &C::SetFilter},
        QkApplied{&H::imageFile, &C::SetImageFile},
        QkApplied{&H::resourceID, &C::nSetResourceID},
        QkApplied{&H::version, &C::nSetVersion},
        QkApplied{&H::containerClassFlags, &C::nSetContainerClassFlags},
        QkApplied{&H::mappedToDirectory, &C::bSetMappedToDirectory},
        QkApplied{&H::windowType, &C::nSetWindowType},
        QkApplied{&H::backgroundType, &C::nSetBackgroundType},
        QkApplied{&H::viewType, &C::nSetViewType},
        QkApplied{&H::showIcons, &C::nSetShowIcons},
        QkApplied{&H::showText, &C::nSetShowText},
        QkApplied{&H::sortType, &C::nSetSortType},
        QkApplied{&H::borderStyle, &C::nSetBorderStyle},
        QkApplied{&H::sortAscending, &C::bSetSortAscending},
        defaultPaths,
        multipleSelection,
        QkApplied{&H::focusable, focusable},
        QkApplied{&H::replaceOnOpening, &C::bSetReplaceOnOpening},
        notVirtual,
        QkApplied{&H::searchSpecCount, &C::nSetTotalSearchSpecs},
        QkApplied{&H::persistentChildCount, &C::nSetTotalPersistantObjects},
        QkApplied{&H::cellHeight, &C::nSetCellHeight},
        QkApplied{&H::cellWidth, &C::nSetCellWidth},
        QkApplied{&H::leftMargin, &C::nSetLeftMargin},
        QkApplied{&H::topMargin, &C::nSetTopMargin},
        QkApplied{&H::rightMargin, &C::nSetRightMargin},
        scrollReset,
        QkApplied{&H::bottomMargin, &C::nSetBottomMargin},
        brushRelease,
        QkApplied{&H::backgroundColor, &C::nSetBackgroundColor},
        QkApplied{&H::font, &C::nSetFont},
        QkApplied{&H::searchSpecs, &H::searchSpecKinds, searchSpecs},
        QkAppliedWord{QK_HEADER_CONTROL_ID, &C::nSetControlID},
        QkApplied{&H::imageArea, cascadedImageArea},
    };
}();

// Gives the container every row of QK_HEADER_APPLIED, in that order; the control ID
// when the header's version (the version byte read) carries it.
inline void QkApplyHeaderFields(QuelmContainer* container, QkHeaderRecord& header, int version)
{
    QkApplyRows(container, header.record, header, version, QK_HEADER_APPLIED);
}
