// The object's recommended icon, title changes, target file names, the working
// directory, its sound, showing and hiding, re-parenting and its cursor.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmExceptionMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStringCache.h"
#include "kit/QuelmXImageCache.h"
#include "kit/QuelmVocabulary.h"
#include "win32/dc_scope.h"

namespace {

// Every local text buffer here has this size, and the buffers handed to CopyName should hold as
// much, since it writes up to 1024 bytes.
constexpr int kTextSize = 1024;
// A listed directory and a listed program file.
// The message of a failed change of folder, with the folder as its one argument.
constexpr int kFolderFailedString = 1513;
constexpr const char* kFolderFailedText = "The folder %s cannot be opened.";
constexpr UINT kPlaySilence = 0x100;

// Copies at most 1023 characters and always terminates: a 1500-character name is cut, with the
// terminator at index 1023.
void CopyName(char* buffer, const char* name)
{
    const size_t length = strnlen(name, kTextSize - 1);
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
}

// Only a backslash separates: "C:\DOCS\A.TXT" gives "A.TXT", a path without one comes back whole,
// and one that ends in a backslash gives an empty name.
std::string BaseAndExtension(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

void ToUpper(char* text)
{
    // The cast to unsigned char matters because toupper is undefined for negative values, which
    // characters above 127 have where char is signed.
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

}  // namespace

// The early returns leave the buffer as it was, so a caller must clear it first, as AssignImage
// does, to tell "no image" from a name.
void QuelmObject::GetRecommendedImageFile(char* buffer)
{
    if (!buffer)
        return;
    QuelmContainer* parent = pGetParentContainer();
    if (!parent || parent->nGetShowIcons() == 0 || parent->nGetWindowType() == QK_WINDOW_NONE)
        return;
    const int icons = parent->nGetShowIcons();
    const int classID = nGetClassID();
    if (icons == 1) {
        // Small icons come from the class alone; attributes show their own picture.
        if (classID == QK_CLASSID_PARENT)
            CopyName(buffer, "QUELMMPARENT");
        else if (classID == QK_CLASSID_ATTRIBUTE)
            GetImageFile(buffer);
        else if (classID == QK_CLASSID_PROGRAM || classID == QK_CLASSID_FILE_PROGRAM)
            CopyName(buffer, "QUELMMPROGRAM");
        else if (classID == QK_CLASSID_FILE_DIRECTORY)
            CopyName(buffer, "QUELMMFOLDER");
        else
            CopyName(buffer, "QUELMMDATA");
        return;
    }
    GetImageFile(buffer);
    // The template style is tested before the class, so a folder that is a template gets the
    // template picture. For icon settings above 3 an empty name stays empty.
    if ((icons == 2 || icons == 3) && !buffer[0]) {
        // Directories and programs of a listing show what they are, not a document.
        if (m_uStyle & QUELM_STYLE_TEMPLATE)
            CopyName(buffer, "QUELMDATATEMPLATE");
        else if (classID == QK_CLASSID_FILE_DIRECTORY)
            CopyName(buffer, "QUELMFOLDER");
        else if (classID == QK_CLASSID_FILE_PROGRAM)
            CopyName(buffer, "QUELMPROG");
        else
            CopyName(buffer, "QUELMDATA");
    }
}

// With a parent that shows no icons the current image and thumbnail are kept. Without a parent the
// method goes on, but no name is recommended, so the image ends up null.
void QuelmObject::AssignImage()
{
    QuelmContainer* parent = pGetParentContainer();
    if (parent && (parent->nGetShowIcons() == 0 || parent->nGetWindowType() == QK_WINDOW_NONE))
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmXImageCache* cache = resources ? resources->pGetImageCache() : nullptr;
    if (m_hImage && cache)
        cache->RemoveIconFromCache(static_cast<HICON>(m_hImage));
    m_hImage = nullptr;
    // The object owns its thumbnail bitmap. The handle is cleared after deletion so that a later
    // call cannot delete it twice.
    if (m_hThumbnail)
        DeleteObject(m_hThumbnail);
    m_hThumbnail = nullptr;

    char name[kTextSize] = {};
    GetRecommendedImageFile(name);
    // Under a parent with icon setting 1 the index is 0 whatever m_nIconIndex holds; in all other
    // cases, also without a parent, the object's own index counts.
    const int index = parent && parent->nGetShowIcons() == 1 ? 0 : m_nIconIndex;
    if (name[0] && cache)
        m_hImage = cache->AddIconToCache(name, index);
    // The thumbnail takes its size from the image area as it is now, so the area must be set
    // before this call.
    if (m_uStyle & QUELM_STYLE_THUMBNAIL)
        m_hThumbnail = CreateThumbnail(m_rcImageArea.right - m_rcImageArea.left, m_rcImageArea.bottom - m_rcImageArea.top);
}

// Returns 1 once the title has been set, even though it is not saved, and 0 when the object keeps
// its old title.
int QuelmObject::ChangeTitle(char* title)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent || !title)
        return 0;
    char current[kTextSize] = {};
    GetTitle(current);
    // The comparison ignores case, so "Report" and "REPORT" count as the same title and nothing is
    // changed.
    if (lstrcmpiA(current, title) == 0)
        return 0;
    // Must run before the desired title is read below: results 3 and 5 end the change, and after
    // any other result a non-empty desired title replaces the argument.
    const int clash = HandleTitleClash(parent, title, 6);
    if (clash == 3 || clash == 5)
        return 0;

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    char desired[kTextSize] = {};
    if (resources)
        resources->GetDesiredTitle(desired);
    SetTitle(desired[0] ? desired : title);

    // Read back after SetTitle, so that the width, the tree item and the message all use the title
    // the object now reports.
    char shown[kTextSize] = {};
    GetTitle(shown);
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    int width = 0;
    if (HDC dc = GetDC(nullptr)) {
        {
            // The inner block ends this selection before ReleaseDC, since the device context must
            // not be used once it is released.
            win32::SelectedObject font(dc, fonts ? fonts->hGetFont(parent->nGetFont()) : nullptr);
            SIZE size{};
            GetTextExtentPoint32A(dc, shown, static_cast<int>(std::strlen(shown)), &size);
            width = size.cx;
        }
        ReleaseDC(nullptr, dc);
    }
    // One pixel is added to the measured text: a left edge of 10 and a width of 57 give a right
    // edge of 68.
    m_rcTitleArea.right = m_rcTitleArea.left + width + 1;
    RequestPaint(0x5, 0, nullptr, nullptr);

    if (parent->bGetNeverWriteToDisk())
        return 1;
    // The tree item of a folder shown in a tree carries the title in the tree object's
    // own container; the tree object gets the title that was actually set.
    QuelmContainer* writer = parent;
    if (parent->nGetViewType() == QK_VIEW_TREE && nGetTreeLevel() > 0) {
        QuelmObject* tree = pGetTreeObject();
        writer = tree ? tree->pGetParentContainer() : nullptr;
        // A writer here implies a tree object, so no second null test is needed before its title
        // is set.
        if (writer)
            tree->SetTitle(shown);
    }
    if (!writer)
        return 1;
    // Layouts are read-only: a container's layout writer writes nothing, so the new
    // title lives only as long as the object. Say so instead of passing it off as saved,
    // and queue no re-read of the layout, which would only bring the old title back.
    writer->StreamOut(nullptr);
    if (QuelmExceptionMgr* exceptions = pGetQuelmExceptionMgr()) {
        char message[kTextSize + 64];
        // The title is limited to 900 characters so that the closing words still fit in the
        // 1088-byte message.
        std::snprintf(message, sizeof message, "The title \"%.900s\" is not saved: the layout is read-only.", shown);
        exceptions->ShowErrorMsg(message);
    }
    return 1;
}

// Joins the folder with the base name of the object's file: "c:\out" and "C:\In\a.txt" give
// "C:\OUT\A.TXT". The folder is upper-cased in the caller's own buffer, which must be writable.
// The result is 0 in every case.
int QuelmObject::CreateTargetFileFromSource(char* target, char* folder)
{
    if (!target)
        return 0;
    char file[kTextSize] = {};
    GetFile(file);
    if (folder)
        ToUpper(folder);
    std::string path = folder ? folder : "";
    // The empty test must come first, because back() on an empty string is undefined. A null or
    // empty folder gives "\A.TXT".
    if (path.empty() || path.back() != '\\')
        path += '\\';
    path += BaseAndExtension(file);
    CopyName(target, path.c_str());
    ToUpper(target);
    return 0;
}

// Returns 0 when the folder was changed or none is set, and 1 after reporting a failure.
int QuelmObject::SwitchToWorkingDirectory()
{
    char directory[kTextSize] = {};
    GetWorkingDirectory(directory);
    size_t length = std::strlen(directory);
    // "C:\WORK\" loses its last backslash, but a root such as "C:\" keeps it, because "C:" alone
    // means the current folder of that drive.
    if (length > 3 && directory[length - 1] == '\\')
        directory[--length] = '\0';
    if (!directory[0])
        return 0;
    ToUpper(directory);
    bool switched = true;
    // The drive is selected first; if that fails, the full path is not tried and the error is
    // reported.
    if (directory[1] == ':') {
        const char drive[3] = {directory[0], ':', '\0'};
        switched = SetCurrentDirectoryA(drive) != 0;
    }
    if (switched)
        switched = SetCurrentDirectoryA(directory) != 0;
    if (switched)
        return 0;

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmStringCache* strings = resources ? resources->pGetStringCache() : nullptr;
    const int handle = strings ? strings->AddStringToCache(kFolderFailedString) : 0;
    char format[kTextSize] = {};
    if (strings)
        strings->GetString(handle, format);
    // Only a format with exactly one %s is used; anything else could read past the call.
    const char* placeholder = std::strstr(format, "%s");
    // Both "%d %s" and "%s %d" are refused, and so is a doubled percent sign. The null test comes
    // first because the last search starts from the placeholder.
    if (!placeholder || std::strchr(format, '%') != placeholder || std::strchr(placeholder + 2, '%'))
        CopyName(format, kFolderFailedText);
    // The longest case fits: 1023 characters of format less the two of "%s", plus 1023 of folder,
    // make 2044.
    char message[2 * kTextSize];
    std::snprintf(message, sizeof message, format, directory);
    if (QuelmExceptionMgr* exceptions = pGetQuelmExceptionMgr())
        exceptions->ShowErrorMsg(message);
    // Gives back the string added above, and only after the message has been built and shown.
    if (strings && handle)
        strings->RemoveStringFromCache(handle);
    return 1;
}

void QuelmObject::PlaySoundA(UINT flags)
{
    char file[kTextSize] = {};
    // The silence bit clears all the other flags too, and the file name stays empty because
    // GetSoundFile is not asked.
    if (flags & kPlaySilence)
        flags = 0;
    else
        GetSoundFile(file);
    if (QuelmMultiMediaMgr* multimedia = pGetQuelmMultiMediaMgr())
        multimedia->PlaySoundFile(file, flags);
}

void QuelmObject::Show(int showCommand, int force)
{
    // A plain show does not bring back an object marked hidden unless forced. Other commands, such
    // as SW_RESTORE, pass and clear the mark.
    if ((showCommand == SW_SHOWNORMAL || showCommand == SW_SHOW) && (m_uState & QUELM_STATE_WINDOWHIDDEN) && !force)
        return;
    if (showCommand == SW_HIDE)
        SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    else
        SetStateFlagOff(QUELM_STATE_WINDOWHIDDEN);
    // The hidden state is recorded above even when there is no window, so it also holds for
    // objects that are only painted.
    if (m_hwndObject && IsWindow(m_hwndObject))
        ShowWindow(m_hwndObject, showCommand);
    RequestPaint(0xA, 0, nullptr, nullptr);
}

void QuelmObject::Reparent(QuelmContainer* parent, QuelmObject* after)
{
    if (!parent)
        return;
    // The object leaves its old list before its parent and sibling links change, and joins the new
    // one only after both are set. A null parent leaves it where it is.
    RemoveFromLinkedList();
    pSetParentContainer(parent);
    pSetPreviousSibling(after);
    AddToLinkedList(0);
}

HCURSOR QuelmObject::hGetObjectCursor()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // The system arrow is used only when there is no resource manager.
    return resources ? resources->GetDefaultCursor() : LoadCursorA(nullptr, IDC_ARROW);
}
