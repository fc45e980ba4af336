// The operations of a desktop object that take the fields of its child record, in the
// order a container's fill applies them, and those that give them, in the order the
// object's StreamOut gathers them.
//
// The class ID, the style and the state are applied apart (the class makes the child;
// style and state come after the areas), and the reserved fields are carried, not
// applied; a written record leaves them 0.
#pragma once

#include <string_view>
#include <tuple>

#include "kit/QuelmContainer.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmRecordFields.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmTextUtil.h"
#include "kit/QuelmVocabulary.h"

inline constexpr auto QK_CHILD_APPLIED = [] {
    using R = OBJECTCTR_fstrUCT;
    using O = QuelmObject;
    // A stored 0 loads as 5: the file and the image file relative to the default paths.
    constexpr auto useDefaultPaths = [](O* object, int16_t value) {
        object->nSetUseDefaultPaths(value == 0 ? QK_PATHS_DEFAULT : value);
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

// Gives the object every field of QK_CHILD_APPLIED, in that order.
inline void QkApplyChildFields(QuelmObject* object, OBJECTCTR_fstrUCT& record)
{
    QkApplyRows(object, record, record, 0, QK_CHILD_APPLIED);
}

// The file name and extension of a Windows path.
inline std::string_view QkNameAndExtension(std::string_view path)
{
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

inline constexpr auto QK_CHILD_CAPTURED = [] {
    using R = OBJECTCTR_fstrUCT;
    using O = QuelmObject;
    // A child container is stored in its parent's unscrolled coordinates.
    constexpr auto unscrolledImageArea = [](O* object) {
        RECT area = *object->rcGetImageArea();
        QuelmContainer* parent = QkAsContainer(object->pGetParentContainer());
        if ((object->nGetClassID() & QK_CLASSBIT_CONTAINER) && parent) {
            area.left += parent->nGetHscrollPos();
            area.right += parent->nGetHscrollPos();
            area.top += parent->nGetVscrollPos();
            area.bottom += parent->nGetVscrollPos();
        }
        return area;
    };
    // A file relative to the default paths keeps its name and extension.
    constexpr auto reducedFile = [](O* object, char* text) {
        object->GetFile(text);
        const std::string_view file = text;
        if (file.size() > 3 && (static_cast<int16_t>(object->nGetUseDefaultPaths()) & QK_PATHS_FILE_RELATIVE))
            return QkNameAndExtension(file);
        return file;
    };
    // So does an image file relative to them that lies in the kit's data folder.
    constexpr auto reducedImageFile = [](O* object, char* text) {
        object->GetImageFile(text);
        const std::string_view image = text;
        QuelmResourceMgr* resources = object->pGetQuelmResourceMgr();
        const std::string_view dataPath = resources ? QuelmTextUtil::View(resources->szGetDataPath()) : "";
        if (image.size() > 3 && (static_cast<int16_t>(object->nGetUseDefaultPaths()) & QK_PATHS_IMAGE_RELATIVE) &&
            !dataPath.empty() && QuelmTextUtil::StartsWithIgnoreCase(image, dataPath))
            return QkNameAndExtension(image);
        return image;
    };
    return std::tuple{
        QkCaptured{&R::classID, &O::nGetClassID},
        QkCaptured{&R::controlID, &O::nGetControlID},
        QkCaptured{&R::groupID, &O::nGetGroupID},
        QkCaptured{&R::responderMessage, &O::nGetResponderMessage},
        QkCaptured{&R::state, &O::nGetState},
        QkCaptured{&R::style, &O::nGetStyle},
        QkCaptured{&R::responderControlID, &O::nGetResponderControlID},
        QkCaptured{&R::iconIndex, &O::nGetIconIndex},
        QkCaptured{&R::groupOrder, &O::nGetGroupOrder},
        QkCaptured{&R::useDefaultPaths, &O::nGetUseDefaultPaths},
        QkCaptured{&R::resourceID, &O::nGetResourceID},
        QkCaptured{&R::titleAlignment, &O::uGetTitleAlignment},
        QkCaptured{&R::fieldSpecifier, &O::cGetFieldSpecifier},
        QkCaptured{&R::geometryHint, &O::cGetGeometryHint},
        QkCaptured{&R::responderParam1, &O::lGetResponderParam1},
        QkCaptured{&R::responderParam2, &O::lGetResponderParam2},
        QkCaptured{&R::desiredImageArea, &O::rcGetDesiredImageArea},
        QkCaptured{&R::desiredTitleArea, &O::rcGetDesiredTitleArea},
        QkCaptured{&R::imageArea, unscrolledImageArea},
        QkCaptured{&R::titleArea, &O::rcGetTitleArea},
        QkCaptured{&R::openMethod, &O::nGetOpenMethod},
        QkCaptured{&R::positionMethod, &O::nGetPositionMethod},
        QkCaptured{&R::title, &O::GetTitle},
        QkCaptured{&R::file, reducedFile},
        QkCaptured{&R::params, &O::GetParams},
        QkCaptured{&R::workingDirectory, &O::GetWorkingDirectory},
        QkCaptured{&R::imageFile, reducedImageFile},
        QkCaptured{&R::objectLink, &O::GetObjectLink},
        QkCaptured{&R::soundFile, &O::GetSoundFile},
    };
}();

// Fills `record` from the object's operations of QK_CHILD_CAPTURED, in that order.
inline void QkCaptureChildFields(QuelmObject* object, OBJECTCTR_fstrUCT& record)
{
    QkCaptureRows<1024>(object, record, QK_CHILD_CAPTURED);
}
