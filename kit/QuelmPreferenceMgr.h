// The user preferences of section "QuelmKit" of the session ini file, read once.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

// The size of the printer name buffer, terminator included. The constructor passes one less when
// it reads the name.
constexpr int QUELM_PRINTER_SIZE = 145;

// The constructor fills the members and the getters only return them. Flags are bytes that may
// hold 0 to 255, not just 0 and 1, so test them for nonzero instead of comparing with 1.
class QK_EXPORT QuelmPreferenceMgr : public QuelmSession {
public:
    explicit QuelmPreferenceMgr(QuelmSessionMgr* manager);
    ~QuelmPreferenceMgr() override;

    // The pointer leads into this object and is valid only as long as the manager lives.
    const char* szGetDefaultPrinter() const { return m_szDefaultPrinter; }
    // The number is passed on as read from the file, with no range check, so a user of it must set
    // its own limits.
    int nGetCommandRecallBuffer() const { return m_nCommandRecallBuffer; }
    int ConfirmCopyMoveCreate() const { return m_cConfirmCopyMoveCreate; }
    int ConfirmDragDropOnDir() const { return m_cConfirmDragDropOnDir; }
    int ConfirmDragDropOnTrashcan() const { return m_cConfirmDragDropOnTrashcan; }
    int ConfirmDOSCommands() const { return m_cConfirmDOSCommands; }
    int ConfirmRename() const { return m_cConfirmRename; }
    int ConfirmFirstDel() const { return m_cConfirmFirstDel; }
    int ConfirmEachDel() const { return m_cConfirmEachDel; }
    int ConfirmFolderDel() const { return m_cConfirmFolderDel; }
    int ConfirmRepl() const { return m_cConfirmRepl; }
    int ConfirmClose() const { return m_cConfirmClose; }
    int ConfirmShutdown() const { return m_cConfirmShutdown; }
    int UseSounds() const { return m_cUseSounds; }
    int KeepOnTop() const { return m_cKeepOnTop; }
    int NoTitlebar() const { return m_cNoTitlebar; }
    int ReplaceOnOpen() const { return m_cReplaceOnOpen; }
    int DragWithTitle() const { return m_cDragWithTitle; }

    // Hosts may change a preference for the session; nothing is written back.
    int SetUseSounds(int value) { return m_cUseSounds = static_cast<BYTE>(value); }
    // Returns the stored byte, not the argument: 256 is stored and returned as 0.
    int SetNoTitlebar(int value) { return m_cNoTitlebar = static_cast<BYTE>(value); }

private:
    char m_szDefaultPrinter[QUELM_PRINTER_SIZE] = {};
    // This start value and that of m_cDragWithTitle match the fallbacks in the constructor; change
    // them together.
    int32_t m_nCommandRecallBuffer = 20;
    BYTE m_cConfirmCopyMoveCreate = 0;
    BYTE m_cConfirmDragDropOnDir = 0;
    BYTE m_cConfirmDragDropOnTrashcan = 0;
    BYTE m_cConfirmDOSCommands = 0;
    BYTE m_cConfirmRename = 0;
    BYTE m_cConfirmFirstDel = 0;
    BYTE m_cConfirmEachDel = 0;
    BYTE m_cConfirmFolderDel = 0;
    BYTE m_cConfirmRepl = 0;
    BYTE m_cConfirmClose = 0;
    BYTE m_cConfirmShutdown = 0;
    BYTE m_cUseSounds = 0;
    BYTE m_cKeepOnTop = 0;
    BYTE m_cNoTitlebar = 0;
    BYTE m_cReplaceOnOpen = 0;
    BYTE m_cDragWithTitle = 1;
};
