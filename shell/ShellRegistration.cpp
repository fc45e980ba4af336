#include "shell/ShellRegistration.h"

#include <new>

#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmServices.h"
#include "shell/QuelmButton.h"
#include "shell/QuelmCheckBox.h"
#include "shell/QuelmFileContainer.h"
#include "shell/QuelmFileMgr.h"
#include "shell/QuelmFind.h"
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

QuelmFileMgr* MakeFileMgr(QuelmSessionMgr* manager) { return new (std::nothrow) QuelmFileMgr(manager); }

void DeleteFileMgr(QuelmFileMgr* files) { delete files; }

void DeleteFind(QuelmFind* find) { delete find; }

QuelmFind* MakeFind(QuelmContainer* owner, int unused, int itemLimit, int timeSlice, QuelmSessionMgr* manager)
{
    return new (std::nothrow) QuelmFind(owner, unused, itemLimit, timeSlice, manager);
}

int FindFirst(QuelmFind* find, char* pattern, int attributes) { return find->FindFirst(pattern, attributes); }

int FindNext(QuelmFind* find) { return find->FindNext(); }

int FindTimeSlice(QuelmFind* find) { return find->nGetTimeSlice(); }

UINT DriveType(QuelmFileMgr* files, unsigned int drive) { return files->QuelmGetDriveType(drive); }

int FindItemLimit(QuelmFind* find) { return find->nGetItemLimit(); }

int FindTimerID(QuelmFind* find) { return find->nGetTimerID(); }

int ReadFindEntry(QuelmFind* find, QuelmFindEntry* entry)
{
    find->GetFoundName(entry->name);
    entry->attributes = find->uGetFoundAttributes();
    entry->time = find->uGetFoundTime();
    entry->date = find->uGetFoundDate();
    entry->size = static_cast<DWORD>(find->lGetFoundSize());
    return 1;
}

int SelectRadioButton(QuelmObject* object)
{
    auto* button = dynamic_cast<QuelmRadioButton*>(object);
    if (!button)
        return 0;
    button->SelectRadioButton();
    return 1;
}

}  // namespace

void QkRegisterShell()
{
    QkRegisterClasses(kShellClasses);
    QuelmShellServices services;
    services.makeFileMgr = &MakeFileMgr;
    services.deleteFileMgr = &DeleteFileMgr;
    services.deleteFind = &DeleteFind;
    services.makeFind = &MakeFind;
    services.findFirst = &FindFirst;
    services.findNext = &FindNext;
    services.findTimeSlice = &FindTimeSlice;
    services.driveType = &DriveType;
    services.findItemLimit = &FindItemLimit;
    services.findTimerID = &FindTimerID;
    services.readFindEntry = &ReadFindEntry;
    services.selectRadioButton = &SelectRadioButton;
    QkRegisterShellServices(services);
}
