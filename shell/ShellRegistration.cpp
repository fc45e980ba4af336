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
    {"QuelmFileContainer", 261, 0, &QkMakeObject<QuelmFileContainer, 261>},
    {nullptr, 259, 0, &QkMakeObject<QuelmFileContainer, 261>},
    {nullptr, 260, 0, &QkMakeObject<QuelmFileContainer, 261>},
    {"QuelmFileDirectory", 266, 0, nullptr},
    {"QuelmFileProgram", 258, 0, nullptr},
    {"QuelmFileDocument", 257, 0, nullptr},
    {"QuelmFileData", 264, 0, nullptr},
    {"QuelmButton", 16, 0, &QkMakeObject<QuelmButton, 16>},
    {"QuelmPushButton", 8211, 0, &QkMakeObject<QuelmPushButton, 8211>},
    {"QuelmDivider", 8196, 0, nullptr},
    {"QuelmControlPoint", 8198, 0, nullptr},
    {"QuelmHotSpot", 8199, 0, nullptr},
    {"QuelmEditField", 8193, 0, nullptr},
    {"QuelmTextFrame", 8194, 0, nullptr},
    {"QuelmStaticText", 8257, 0, nullptr},
    {"QuelmStaticBox", 8258, 0, nullptr},
    {"QuelmCheckBox", 8210, 0, &QkMakeObject<QuelmCheckBox, 8210>},
    {"QuelmRadioButton", 8209, 0, &QkMakeObject<QuelmRadioButton, 8209>},
    {"QuelmToolBar", 34, 0, &QkMakeObject<QuelmToolBar, 34>},
    {"QuelmTrashCan", 514, 0, nullptr},
    {"QuelmPrinter", 515, 0, nullptr},
    // Child controls by their window class.
    {"edit", 8197, 0, nullptr},
    {"button", 8197, 0, nullptr},
    {"listbox", 8197, 0, nullptr},
    {"combobox", 8197, 0, nullptr},
    {"scrollbar", 8197, 0, nullptr},
    {"static", 8197, 0, nullptr},
};

// The shell's file manager and directory finder.
class ShellFactory : public QuelmShellFactory {
public:
    QuelmFileMgr* MakeFileMgr(QuelmSessionMgr* manager) override { return new (std::nothrow) QuelmFileMgr(manager); }
    QuelmFind* MakeFind(QuelmContainer* owner, int setting1, int setting2, int timeSlice,
                        QuelmSessionMgr* manager) override
    {
        return new (std::nothrow) QuelmFind(owner, setting1, setting2, timeSlice, manager);
    }
};

constinit ShellFactory g_factory;

}  // namespace

void QkRegisterShell()
{
    QkRegisterClasses(kShellClasses);
    QkRegisterFactory(&g_factory);
}
