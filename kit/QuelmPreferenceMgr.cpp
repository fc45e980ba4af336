/*
 * Loads the preferences from the ini file in the constructor, giving each missing key a fallback.
 * Everything is read there and kept in members, so later changes to the file are not seen by an
 * existing manager.
 */
#include "kit/QuelmPreferenceMgr.h"

#include <cstring>

#include "kit/QuelmResourceMgr.h"

namespace {

constexpr const char* kSection = "QuelmKit";

BYTE ReadFlag(const char* ini, const char* key, int fallback)
{
    // Only the low byte is kept, so 256 in the file reads as 0.
    return static_cast<BYTE>(GetPrivateProfileIntA(kSection, key, fallback, ini) & 0xFF);
}

}  // namespace

QuelmPreferenceMgr::QuelmPreferenceMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // The bare fallback name has no path, so Windows looks for it in its own directory.
    const char* ini = resources && resources->szGetIniFile()[0] ? resources->szGetIniFile() : "quelmkit.ini";

    // The size given is 144, so at most 143 characters and a terminator are stored.
    GetPrivateProfileStringA(kSection, "DefaultPrinter", "none", m_szDefaultPrinter, QUELM_PRINTER_SIZE - 1, ini);
    m_szDefaultPrinter[QUELM_PRINTER_SIZE - 1] = '\0';
    m_nCommandRecallBuffer = static_cast<int32_t>(GetPrivateProfileIntA(kSection, "CommandRecallBuffer", 20, ini));
    m_cConfirmCopyMoveCreate = ReadFlag(ini, "ConfirmCopyMoveCreate", 0);
    m_cConfirmDragDropOnDir = ReadFlag(ini, "ConfirmDragDropOnDir", 0);
    m_cConfirmDragDropOnTrashcan = ReadFlag(ini, "ConfirmDragDropOnTrashcan", 0);
    m_cConfirmDOSCommands = ReadFlag(ini, "ConfirmDOSCommands", 0);
    m_cConfirmRename = ReadFlag(ini, "ConfirmRename", 0);
    m_cConfirmFirstDel = ReadFlag(ini, "ConfirmFirstDel", 0);
    m_cConfirmEachDel = ReadFlag(ini, "ConfirmEachDel", 0);
    m_cConfirmFolderDel = ReadFlag(ini, "ConfirmFolderDel", 0);
    m_cConfirmRepl = ReadFlag(ini, "ConfirmRepl", 0);
    m_cConfirmClose = ReadFlag(ini, "ConfirmClose", 0);
    m_cConfirmShutdown = ReadFlag(ini, "ConfirmShutdown", 0);
    m_cUseSounds = ReadFlag(ini, "UseSounds", 0);
    m_cKeepOnTop = ReadFlag(ini, "KeepOnTop", 0);
    m_cNoTitlebar = ReadFlag(ini, "NoTitlebar", 0);
    m_cReplaceOnOpen = ReadFlag(ini, "ReplaceOnOpen", 0);
    // The one flag that is on when its key is missing.
    m_cDragWithTitle = ReadFlag(ini, "DragWithTitle", 1);
}

QuelmPreferenceMgr::~QuelmPreferenceMgr() = default;
