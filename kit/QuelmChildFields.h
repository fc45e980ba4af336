// The operations of a new child that take the fields of its child record, in the order
// a container's fill applies them.
//
// A value reaches its operation as C++ converts it: a signed field sign-extended, an
// unsigned one zero-extended, a text or a rectangle by address. The class ID, the style
// and the state are applied apart (the class makes the child; style and state come
// after the areas), and the reserved fields are carried, not applied.
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>

#include "kit/QuelmObject.h"
#include "kit/QuelmRecords.h"

template <class T, class Setter>
struct QkApplied {
    T OBJECTCTR_fstrUCT::*member;
    Setter set;
};

template <class T, class Setter>
QkApplied(T OBJECTCTR_fstrUCT::*, Setter) -> QkApplied<T, Setter>;

inline constexpr auto QK_CHILD_APPLIED = [] {
    using R = OBJECTCTR_fstrUCT;
    using O = QuelmObject;
    // A stored 0 loads as 5: the file and the image file relative to the default paths.
    constexpr auto useDefaultPaths = [](O* object, int16_t value) {
        object->nSetUseDefaultPaths(value == 0 ? 5 : value);
    };
    return std::tuple{
        QkApplied{&R::groupOrder, &O::nSetGroupOrder},
        QkApplied{&R::objectLink, &O::SetObjectLink},
        QkApplied{&R::title, static_cast<void (O::*)(char*)>(&O::SetTitle)},
        QkApplied{&R::file, &O::SetFile},
        QkApplied{&R::imageFile, &O::SetImageFile},
        QkApplied{&R::params, &O::SetParams},
        QkApplied{&R::workingDirectory, &O::SetWorkingDirectory},
        QkApplied{&R::soundFile, &O::SetSoundFile},
        QkApplied{&R::useDefaultPaths, useDefaultPaths},
        QkApplied{&R::iconIndex, &O::nSetIconIndex},
        QkApplied{&R::controlID, &O::nSetControlID},
        QkApplied{&R::responderControlID, &O::nSetResponderControlID},
        QkApplied{&R::groupID, &O::nSetGroupID},
        QkApplied{&R::titleAlignment, &O::uSetTitleAlignment},
        QkApplied{&R::geometryHint, &O::cSetGeometryHint},
        QkApplied{&R::fieldSpecifier, &O::cSetFieldSpecifier},
        QkApplied{&R::resourceID, &O::nSetResourceID},
        QkApplied{&R::responderMessage, &O::nSetResponderMessage},
        QkApplied{&R::responderParam1, &O::lSetResponderParam1},
        QkApplied{&R::responderParam2, &O::lSetResponderParam2},
        QkApplied{&R::openMethod, &O::nSetOpenMethod},
        QkApplied{&R::desiredImageArea, &O::rcSetDesiredImageArea},
        QkApplied{&R::desiredTitleArea, &O::rcSetDesiredTitleArea},
        QkApplied{&R::imageArea, &O::rcSetImageArea},
        QkApplied{&R::titleArea, &O::rcSetTitleArea},
        QkApplied{&R::positionMethod, &O::nSetPositionMethod},
    };
}();

template <class T, class Setter>
void QkApplyField(QuelmObject* object, OBJECTCTR_fstrUCT& record, const QkApplied<T, Setter>& field)
{
    T& value = record.*field.member;
    if constexpr (std::is_same_v<T, RECT>)
        std::invoke(field.set, object, &value);
    else
        std::invoke(field.set, object, value);
}

// Gives the object every field of QK_CHILD_APPLIED, in that order.
inline void QkApplyChildFields(QuelmObject* object, OBJECTCTR_fstrUCT& record)
{
    std::apply([&](const auto&... field) { (QkApplyField(object, record, field), ...); }, QK_CHILD_APPLIED);
}
