/*
 * Checks which concrete class the object factory builds for a given name, class ID, handler title
 * or scene subtype, and which class ID the new object then reports. The fixture makes a fresh
 * parent container for each test, and every object is created beneath it. Most tests walk a table
 * of expected results, so a deliberate change to a factory mapping needs its row changed too. The
 * last test covers where a new object lands among its siblings.
 */
#include <typeinfo>

#include "SessionFixture.h"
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

// Brackets each test with a parent container that is created after the base session setup and
// deleted before the base teardown. Keep that mirrored order, so the container never outlives the
// session it was made in.
class Factory : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        parent = NewContainer();
        parent->nSetWindowType(QK_WINDOW_NONE);  // no image step in these tests
    }
    void TearDown() override
    {
        delete parent;
        KitSessionTest::TearDown();
    }
    // Starts as null so that the delete in TearDown is harmless if setup throws before the
    // container is assigned.
    QuelmContainer* parent = nullptr;
};

// Each name is checked twice: through the static lookup alone, then through NewObject with ID 0,
// which leaves the choice to the name. Both must agree. The rows also fix the edges: case is
// ignored, the six system control names share one ID, and the whole name must match, so
// "QuelmContainerX" and the empty name both give the unknown-name ID.
TEST_F(Factory, NamesMapToClassIDsInTableOrderIgnoringCase)
{
    struct Case {
        const char* name;
        int classID;
    } cases[] = {
        {"QuelmContainer", QK_CLASSID_CONTAINER},
        {"quelmcontainer", QK_CLASSID_CONTAINER},
        {"Quelm3DContainer", QK_CLASSID_3D_CONTAINER},
        {"Quelm3DObject", QK_CLASSID_3D_OBJECT},
        {"QuelmFileContainer", QK_CLASSID_FILE_CONTAINER},
        {"QuelmFileDirectory", QK_CLASSID_FILE_DIRECTORY},
        {"QuelmFileProgram", QK_CLASSID_FILE_PROGRAM},
        {"QuelmFileDocument", QK_CLASSID_FILE_DOCUMENT},
        {"QuelmFileData", QK_CLASSID_FILE_DATA},
        {"QuelmButton", QK_CLASSID_BUTTON},
        {"QuelmPushButton", QK_CLASSID_PUSH_BUTTON},
        {"QuelmDivider", QK_CLASSID_DIVIDER},
        {"QuelmControlPoint", QK_CLASSID_CONTROL_POINT},
        {"QuelmHotSpot", QK_CLASSID_HOT_SPOT},
        {"QuelmEditField", QK_CLASSID_EDIT_FIELD},
        {"QuelmTextFrame", QK_CLASSID_TEXT_FRAME},
        {"QuelmStaticText", QK_CLASSID_STATIC_TEXT},
        {"QuelmStaticBox", QK_CLASSID_STATIC_BOX},
        {"QuelmCheckBox", QK_CLASSID_CHECK_BOX},
        {"QuelmRadioButton", QK_CLASSID_RADIO_BUTTON},
        {"QuelmTitleBar", QK_CLASSID_TITLE_BAR},
        {"QuelmToolBar", QK_CLASSID_TOOL_BAR},
        {"QuelmNotebook", QK_CLASSID_NOTEBOOK},
        {"QuelmManipulator", QK_CLASSID_MANIPULATOR},
        {"QuelmTrashCan", QK_CLASSID_TRASH_CAN},
        {"QuelmPrinter", QK_CLASSID_PRINTER},
        {"QuelmEditToggle", QK_CLASSID_EDIT_TOGGLE},
        {"QuelmAttribute", QK_CLASSID_ATTRIBUTE},
        {"QuelmImageView", QK_CLASSID_IMAGE_VIEW},
        {"QuelmProperty", QK_CLASSID_PROPERTY},
        {"QuelmPropertyString", QK_CLASSID_PROPERTY_STRING},
        {"QuelmPropertyValue", QK_CLASSID_PROPERTY_VALUE},
        {"QuelmPropertyEnum", QK_CLASSID_PROPERTY_ENUM},
        {"QuelmPropertyEnumObject", QK_CLASSID_PROPERTY_ENUM_OBJECT},
        {"edit", QK_CLASSID_SYSTEM_CONTROL},
        {"BUTTON", QK_CLASSID_SYSTEM_CONTROL},
        {"listbox", QK_CLASSID_SYSTEM_CONTROL},
        {"ComboBox", QK_CLASSID_SYSTEM_CONTROL},
        {"scrollbar", QK_CLASSID_SYSTEM_CONTROL},
        {"static", QK_CLASSID_SYSTEM_CONTROL},
        {"QuelmURL", QK_CLASSID_URL},
        {"QuelmSomethingElse", QK_CLASSID_UNKNOWN_NAME},
        {"", QK_CLASSID_UNKNOWN_NAME},
        {"QuelmContainerX", QK_CLASSID_UNKNOWN_NAME},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuelmInstantiationMgr::ClassIDFromName(c.name), c.classID) << c.name;
        QuelmObject* object = factory->NewObject(0, c.name, parent, nullptr);
        // A fatal assertion, because the next line dereferences the pointer; a null result ends
        // the whole test, not just this row.
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(object->nGetClassID(), c.classID) << c.name;
        delete object;
    }
}

// Rows hold the ID asked for, the class expected and the ID the object reports, which can differ:
// asking for 5 gives a Quelm3DObject reporting 1, and 259 gives a QuelmFileContainer reporting
// 261. An ID with no class of its own, such as 54321, gives a plain QuelmObject that keeps the
// number.
TEST_F(Factory, ClassIDsChooseTheClassAndItsID)
{
    struct Case {
        int asked;
        // Held by reference because type_info cannot be copied; the objects typeid yields last
        // until the program ends.
        const std::type_info& type;
        int made;
    } cases[] = {
        {1, typeid(Quelm3DObject), 1},
        {5, typeid(Quelm3DObject), 1},
        {8, typeid(Quelm3DObject), 1},
        {9, typeid(Quelm3DSound), 1},
        {10, typeid(Quelm3DLight), 10},
        {16, typeid(QuelmButton), 16},
        {32, typeid(QuelmContainer), 32},
        {34, typeid(QuelmToolBar), 34},
        {37, typeid(Quelm3DContainer), 37},
        {259, typeid(QuelmFileContainer), 261},
        {260, typeid(QuelmFileContainer), 261},
        {261, typeid(QuelmFileContainer), 261},
        {268, typeid(QuelmURL), 268},
        {8209, typeid(QuelmRadioButton), 8209},
        {8210, typeid(QuelmCheckBox), 8210},
        {8211, typeid(QuelmPushButton), 8211},
        {2, typeid(QuelmObject), 2},
        {33, typeid(QuelmObject), 33},
        {35, typeid(QuelmObject), 35},
        {36, typeid(QuelmObject), 36},
        {257, typeid(QuelmObject), 257},
        {267, typeid(QuelmObject), 267},
        {2049, typeid(QuelmObject), 2049},
        {8197, typeid(QuelmObject), 8197},
        {54321, typeid(QuelmObject), 54321},
    };
    for (const Case& c : cases) {
        // The same valid name goes with every ID to show that the ID wins: 2 must give a plain
        // QuelmObject, not the QuelmContainer that the name alone would produce.
        QuelmObject* object = factory->NewObject(c.asked, "QuelmContainer", parent, nullptr);
        ASSERT_NE(object, nullptr) << c.asked;
        // Dereferencing makes typeid report the dynamic type, and the match is exact, so an object
        // of a derived class would fail here.
        EXPECT_EQ(typeid(*object), c.type) << c.asked;
        EXPECT_EQ(object->nGetClassID(), c.made) << c.asked;
        EXPECT_EQ(object->pGetParentContainer(), parent);
        delete object;
    }
}

TEST_F(Factory, PlainObjectsWithTheContainerBitAreNotContainers)
{
    // All three numbers include 32, the container bit: 33 is 32 + 1, 35 is 32 + 3 and 36 is 32 +
    // 4. Being a container must therefore depend on the real class, not on the ID.
    for (int id : {33, 35, 36}) {
        QuelmObject* object = factory->NewObject(id, "", parent, nullptr);
        EXPECT_EQ(QkAsContainer(object), nullptr) << id;
        delete object;
    }
    // Nor does a container bit set later turn a plain object into one.
    QuelmObject* object = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", parent, nullptr);
    object->nSetClassID(32);
    EXPECT_EQ(QkAsContainer(object), nullptr);
    // Broadcasts while the relabelled object is still a child, so the walk meets a plain object
    // whose ID claims it is a container.
    EXPECT_EQ(parent->BroadcastToChildren(nullptr, WM_USER, 0, 0), 1);
    delete object;
}

// All handlers report the same class ID, so only the dynamic type tells them apart. Titles match
// regardless of case, and an unmatched or empty one gives the base QuelmMessageHandler.
TEST_F(Factory, MessageHandlersAreChosenByTitle)
{
    struct Case {
        const char* title;
        const std::type_info& type;
    } cases[] = {
        {"QUELMCOMMUNICATIONS", typeid(QuelmCommunicationsHandler)},
        {"quelmnetscapecommunications", typeid(QuelmNetscapeCommunicationsHandler)},
        {"QUELMNETSCAPECOMMUNICATIONS", typeid(QuelmNetscapeCommunicationsHandler)},
        {"Other", typeid(QuelmMessageHandler)},
        {"", typeid(QuelmMessageHandler)},
    };
    for (const Case& c : cases) {
        QuelmObject* viaID = factory->NewObject(QK_CLASSID_MESSAGE_HANDLER, c.title, parent, nullptr);
        QuelmObject* direct = factory->NewMessageHandler(c.title, parent, nullptr);
        // Both routes, the general call with the handler ID and the dedicated call, must give the
        // same class for a title.
        for (QuelmObject* handler : {viaID, direct}) {
            ASSERT_NE(handler, nullptr) << c.title;
            EXPECT_EQ(typeid(*handler), c.type) << c.title;
            EXPECT_EQ(handler->nGetClassID(), QK_CLASSID_MESSAGE_HANDLER);
            delete handler;
        }
    }
}

TEST_F(Factory, SceneKindsAreMadeBySubtype)
{
    struct Case {
        uint32_t subtype;
        const std::type_info& type;
    } cases[] = {
        {1, typeid(Quelm3DCamera)},
        {2, typeid(Quelm3DLight)},
        {4, typeid(Quelm3DScene)},
        {16, typeid(Quelm3DViewPoint)},
    };
    for (const Case& c : cases) {
        QuelmObject* object = factory->NewObjectEx(QK_CLASSID_3D_SCENE_PART, "", parent, nullptr, c.subtype);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(typeid(*object), c.type) << c.subtype;
        EXPECT_EQ(object->nGetClassID(), QK_CLASSID_3D_SCENE_PART);
        EXPECT_EQ(object->ulGetClassIDEx(), c.subtype);
        delete object;
    }
    // Another subtype makes the object by its name.
    QuelmObject* byName = factory->NewObjectEx(QK_CLASSID_3D_SCENE_PART, "QuelmContainer", parent, nullptr, 3);
    EXPECT_EQ(typeid(*byName), typeid(QuelmContainer));
    EXPECT_EQ(byName->ulGetClassIDEx(), 3u);
    delete byName;
    // Any other kind is a class ID; the subtype is ignored.
    QuelmObject* viewer = factory->NewObjectEx(QK_CLASSID_3D_CONTAINER, "", parent, nullptr, 99);
    EXPECT_EQ(typeid(*viewer), typeid(Quelm3DContainer));
    EXPECT_EQ(viewer->ulGetClassIDEx(), 0u);
    delete viewer;
}

TEST_F(Factory, NewObjectsAreLinkedAfterTheGivenSibling)
{
    QuelmObject* first = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", parent, nullptr);
    QuelmObject* last = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", parent, nullptr);
    // A null sibling appends and a given one inserts right after it: first, then first-last, then
    // first-middle-last.
    QuelmObject* middle = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", parent, first);
    EXPECT_EQ(parent->pGetFirstChild(), first);
    EXPECT_EQ(first->pGetNextSibling(), middle);
    EXPECT_EQ(middle->pGetNextSibling(), last);
    EXPECT_EQ(parent->nGetTotalObjects(), 3);
    // Filled beforehand so that a GetTitle that wrote nothing would fail the check.
    char title[QK_TITLE_SIZE] = "junk";
    middle->GetTitle(title);
    EXPECT_STREQ(title, "");  // the factory gives no title
}

}  // namespace
