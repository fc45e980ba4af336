/*
 * Gives the kit the shell's makers: a constant table pairs class names and class IDs with
 * functions that build the objects, and a factory object builds the file manager and the directory
 * finder. QkRegisterShell hands over both. Table and factory have static storage, so they stay
 * valid for as long as the library is loaded. Three container IDs share one maker, instantiated
 * with QK_CLASSID_FILE_CONTAINER, and two of them have a null name, so no name leads to those
 * rows.
 */
#include "shell/ShellRegistration.h"

#include <new>

#include "kit/QuelmFactories.h"
#include "kit/QuelmFileMgr.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmInstantiationMgr.h"
#include "shell/QuelmButton.h"
#include "shell/QuelmCheckBox.h"
#include "shell/QuelmFileContainer.h"
#include "shell/QuelmPushButton.h"
#include "shell/QuelmRadioButton.h"
#include "shell/QuelmToolBar.h"

namespace {

// Names without a maker are plain objects of their class ID.
constexpr QuelmClassEntry kShellClasses[] = {
    {"QuelmFileContainer", QK_CLASSID_FILE_CONTAINER, 0, &QkMakeObject<QuelmFileContainer, QK_CLASSID_FILE_CONTAINER>},
    {nullptr, QK_CLASSID_FILE_CONTAINER_259, 0, &QkMakeObject<QuelmFileContainer, QK_CLASSID_FILE_CONTAINER>},
    {nullptr, QK_CLASSID_FILE_CONTAINER_260, 0, &QkMakeObject<QuelmFileContainer, QK_CLASSID_FILE_CONTAINER>},
    {"QuelmFileDirectory", QK_CLASSID_FILE_DIRECTORY, 0, nullptr},
    {"QuelmFileProgram", QK_CLASSID_FILE_PROGRAM, 0, nullptr},
    {"QuelmFileDocument", QK_CLASSID_FILE_DOCUMENT, 0, nullptr},
    {"QuelmFileData", QK_CLASSID_FILE_DATA, 0, nullptr},
    {"QuelmButton", QK_CLASSID_BUTTON, 0, &QkMakeObject<QuelmButton, QK_CLASSID_BUTTON>},
    {"QuelmPushButton", QK_CLASSID_PUSH_BUTTON, 0, &QkMakeObject<QuelmPushButton, QK_CLASSID_PUSH_BUTTON>},
    {"QuelmDivider", QK_CLASSID_DIVIDER, 0, nullptr},
    {"QuelmControlPoint", QK_CLASSID_CONTROL_POINT, 0, nullptr},
    {"QuelmHotSpot", QK_CLASSID_HOT_SPOT, 0, nullptr},
    {"QuelmEditField", QK_CLASSID_EDIT_FIELD, 0, nullptr},
    {"QuelmTextFrame", QK_CLASSID_TEXT_FRAME, 0, nullptr},
    {"QuelmStaticText", QK_CLASSID_STATIC_TEXT, 0, nullptr},
    {"QuelmStaticBox", QK_CLASSID_STATIC_BOX, 0, nullptr},
    {"QuelmCheckBox", QK_CLASSID_CHECK_BOX, 0, &QkMakeObject<QuelmCheckBox, QK_CLASSID_CHECK_BOX>},
    {"QuelmRadioButton", QK_CLASSID_RADIO_BUTTON, 0, &QkMakeObject<QuelmRadioButton, QK_CLASSID_RADIO_BUTTON>},
    {"QuelmToolBar", QK_CLASSID_TOOL_BAR, 0, &QkMakeObject<QuelmToolBar, QK_CLASSID_TOOL_BAR>},
    {"QuelmTrashCan", QK_CLASSID_TRASH_CAN, 0, nullptr},
    {"QuelmPrinter", QK_CLASSID_PRINTER, 0, nullptr},
    // Child controls by their window class.
    {"edit", QK_CLASSID_SYSTEM_CONTROL, 0, nullptr},
    {"button", QK_CLASSID_SYSTEM_CONTROL, 0, nullptr},
    {"listbox", QK_CLASSID_SYSTEM_CONTROL, 0, nullptr},
    {"combobox", QK_CLASSID_SYSTEM_CONTROL, 0, nullptr},
    {"scrollbar", QK_CLASSID_SYSTEM_CONTROL, 0, nullptr},
    {"static", QK_CLASSID_SYSTEM_CONTROL, 0, nullptr},
};

// The shell's file manager and directory finder.
class ShellFactory : public QuelmShellFactory {
public:
    // A failed allocation gives a null pointer instead of an exception. Nothing is kept here, so
    // the caller holds the only pointer to the result.
    QuelmFileMgr* MakeFileMgr(QuelmSessionMgr* manager) override { return new (std::nothrow) QuelmFileMgr(manager); }
    QuelmFind* MakeFind(QuelmContainer* owner, int setting1, int setting2, int timeSlice,
                        QuelmSessionMgr* manager) override
    {
        return new (std::nothrow) QuelmFind(owner, setting1, setting2, timeSlice, manager);
    }
};

// Constant initialization makes the object usable before any dynamic initializer runs, which
// matters because registration happens while the library is loading.
constinit ShellFactory g_factory;

}  // namespace

void QkRegisterShell()
{
    // The six window class names at the end share QK_CLASSID_SYSTEM_CONTROL, so that ID alone does
    // not tell their rows apart; the name does.
    QkRegisterClasses(kShellClasses);
    QkRegisterFactory(&g_factory);
}
