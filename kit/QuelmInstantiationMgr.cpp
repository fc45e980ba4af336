#include "kit/QuelmInstantiationMgr.h"

#include <new>
#include <string_view>

#include "kit/QuelmContainer.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmTextUtil.h"
#include "plugin/QuelmCommunicationsHandler.h"
#include "plugin/QuelmMessageHandler.h"
#include "plugin/QuelmNetscapeCommunicationsHandler.h"
#include "plugin/QuelmURL.h"
#include "shell/QuelmButton.h"
#include "shell/QuelmCheckBox.h"
#include "shell/QuelmFileContainer.h"
#include "shell/QuelmPushButton.h"
#include "shell/QuelmRadioButton.h"
#include "shell/QuelmToolBar.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DLight.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DScene.h"
#include "world3d/Quelm3DSound.h"
#include "world3d/Quelm3DViewPoint.h"

namespace {

struct ClassName {
    const char* name;
    int classID;
};

// Compared in this order, ignoring case.
constexpr ClassName kClassNames[] = {
    {"QuelmContainer", 32},
    {"Quelm3DContainer", 37},
    {"Quelm3DObject", 1},
    {"QuelmFileContainer", 261},
    {"QuelmFileDirectory", 266},
    {"QuelmFileProgram", 258},
    {"QuelmFileDocument", 257},
    {"QuelmFileData", 264},
    {"QuelmButton", 16},
    {"QuelmPushButton", 8211},
    {"QuelmDivider", 8196},
    {"QuelmControlPoint", 8198},
    {"QuelmHotSpot", 8199},
    {"QuelmEditField", 8193},
    {"QuelmTextFrame", 8194},
    {"QuelmStaticText", 8257},
    {"QuelmStaticBox", 8258},
    {"QuelmCheckBox", 8210},
    {"QuelmRadioButton", 8209},
    {"QuelmTitleBar", 33},
    {"QuelmToolBar", 34},
    {"QuelmNotebook", 35},
    {"QuelmManipulator", 36},
    {"QuelmTrashCan", 514},
    {"QuelmPrinter", 515},
    {"QuelmEditToggle", 129},
    {"QuelmAttribute", 1024},
    {"QuelmImageView", 16384},
    {"QuelmProperty", 4096},
    {"QuelmPropertyString", 4097},
    {"QuelmPropertyValue", 4101},
    {"QuelmPropertyEnum", 4099},
    {"QuelmPropertyEnumObject", 4100},
    {"edit", 8197},
    {"button", 8197},
    {"listbox", 8197},
    {"combobox", 8197},
    {"scrollbar", 8197},
    {"static", 8197},
    {"QuelmURL", 268},
};

constexpr int kMessageHandlerClassID = 262;
constexpr int kSceneKind = 2;

// Lets a new object take its icon or picture when its parent shows children.
void AssignImageInParent(QuelmObject* object, QuelmContainer* parent)
{
    if (object && parent && parent->nGetWindowType() != 0)
        object->AssignImage();
}

}  // namespace

QuelmInstantiationMgr::QuelmInstantiationMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmInstantiationMgr::~QuelmInstantiationMgr() = default;

int QuelmInstantiationMgr::ClassIDFromName(const char* name)
{
    const std::string_view text = QuelmTextUtil::View(name);
    for (const ClassName& entry : kClassNames) {
        if (QuelmTextUtil::EqualsIgnoreCase(text, entry.name))
            return entry.classID;
    }
    return QK_CLASSID_UNKNOWN_NAME;
}

QuelmObject* QuelmInstantiationMgr::NewObject(int classID, const char* name, QuelmContainer* parent,
                                              QuelmObject* after)
{
    if (classID == 0)
        classID = ClassIDFromName(name);

    QuelmSessionMgr* manager = pGetSessionMgr();
    QuelmObject* object = nullptr;
    switch (classID) {
    case 1: case 3: case 4: case 5: case 6: case 7: case 8:
        object = new (std::nothrow) Quelm3DObject(1, parent, after, manager);
        break;
    case 9:
        object = new (std::nothrow) Quelm3DSound(1, parent, after, manager);
        break;
    case 10:
        object = new (std::nothrow) Quelm3DLight(10, parent, after, manager);
        break;
    case 16:
        object = new (std::nothrow) QuelmButton(16, parent, after, manager);
        break;
    case 32:
        object = new (std::nothrow) QuelmContainer(32, parent, after, manager);
        break;
    case 34:
        object = new (std::nothrow) QuelmToolBar(34, parent, after, manager);
        break;
    case 37:
        object = new (std::nothrow) Quelm3DContainer(37, parent, after, manager);
        break;
    case 259: case 260: case 261:
        object = new (std::nothrow) QuelmFileContainer(261, parent, after, manager);
        break;
    case kMessageHandlerClassID:
        object = NewMessageHandler(name, parent, after);
        break;
    case 268:
        object = new (std::nothrow) QuelmURL(268, parent, after, manager);
        break;
    case 8209:
        object = new (std::nothrow) QuelmRadioButton(8209, parent, after, manager);
        break;
    case 8210:
        object = new (std::nothrow) QuelmCheckBox(8210, parent, after, manager);
        break;
    case 8211:
        object = new (std::nothrow) QuelmPushButton(8211, parent, after, manager);
        break;
    default:
        object = new (std::nothrow) QuelmObject(static_cast<unsigned int>(classID), parent, after, manager);
        break;
    }
    AssignImageInParent(object, parent);
    return object;
}

QuelmObject* QuelmInstantiationMgr::NewObjectEx(int kind, const char* name, QuelmContainer* parent,
                                                QuelmObject* after, uint32_t subtype)
{
    if (kind != kSceneKind)
        return NewObject(kind, name, parent, after);

    QuelmSessionMgr* manager = pGetSessionMgr();
    QuelmObject* object = nullptr;
    switch (subtype) {
    case 1:
        object = new (std::nothrow) Quelm3DCamera(kSceneKind, parent, after, manager);
        break;
    case 2:
        object = new (std::nothrow) Quelm3DLight(kSceneKind, parent, after, manager);
        break;
    case 4:
        object = new (std::nothrow) Quelm3DScene(kSceneKind, parent, after, manager);
        break;
    case 16:
        object = new (std::nothrow) Quelm3DViewPoint(kSceneKind, parent, after, manager);
        break;
    default:
        // NewObject has already let the object take its image.
        object = NewObject(0, name, parent, after);
        if (object)
            object->ulSetClassIDEx(subtype);
        return object;
    }
    if (object)
        object->ulSetClassIDEx(subtype);
    AssignImageInParent(object, parent);
    return object;
}

QuelmObject* QuelmInstantiationMgr::NewMessageHandler(const char* title, QuelmContainer* parent,
                                                      QuelmObject* after)
{
    const std::string_view text = QuelmTextUtil::View(title);
    QuelmSessionMgr* manager = pGetSessionMgr();
    if (QuelmTextUtil::EqualsIgnoreCase(text, "QUELMCOMMUNICATIONS"))
        return new (std::nothrow) QuelmCommunicationsHandler(kMessageHandlerClassID, parent, after, manager);
    if (QuelmTextUtil::EqualsIgnoreCase(text, "QUELMNETSCAPECOMMUNICATIONS"))
        return new (std::nothrow) QuelmNetscapeCommunicationsHandler(kMessageHandlerClassID, parent, after, manager);
    return new (std::nothrow) QuelmMessageHandler(kMessageHandlerClassID, parent, after, manager);
}
