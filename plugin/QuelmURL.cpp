/*
 * Gives a web address the behaviour of an object in a container, replacing part of the file
 * handling it inherits. The address text decides a kind in nGetMimeType, and that kind, with the
 * parent's icon setting, decides the picture name in GetRecommendedImageFile. Open sends the
 * address to the application window and reads the answer as a window handle; if a container
 * belongs to that window, object and container are linked to each other. CreateFromTemplate stands
 * apart: it makes a file container, not another URL.
 */
#include "plugin/QuelmURL.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"
#include "shell/QuelmFileContainer.h"

namespace {

constexpr int kText = 1024;

}  // namespace

QuelmURL::QuelmURL(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmFileContainer(classID, parent, after, manager)
{
}

QuelmURL::QuelmURL(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmFileContainer(source, parent, after, manager)
{
}

QuelmURL::~QuelmURL() = default;

QuelmObject* QuelmURL::Clone(QuelmContainer* parent, QuelmObject* after)
{
    auto* copy = new (std::nothrow) QuelmURL(this, parent, after, pGetSessionMgr());
    if (copy)
        copy->AssignImage();
    return copy;
}

void QuelmURL::AbsorbAttributes(QuelmObject* source, int flag)
{
    if (flag)
        QuelmFileContainer::AbsorbAttributes(source, flag);
}

// These four overrides do no work and do not call the base, so the inherited file handling never
// runs for a URL.
int QuelmURL::Erase() { return 0; }
int QuelmURL::ChangeFile(char*) { return 0; }
int QuelmURL::IsExpandable() { return 0; }
void QuelmURL::ExpandCollapse(int) {}

int QuelmURL::nGetMimeType()
{
    char text[kText] = {};
    GetURL(text);
    // An object without a URL is classed by its file name instead.
    if (!text[0])
        GetFile(text);
    std::string url(text, strnlen(text, sizeof text - 1));
    for (char& c : url)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return url.find(part) != std::string::npos; };
    for (const char* world : {".wrl", ".wrz", ".rwx", ".cgi", ".rwz", ".iv", ".ivz", ".gz"}) {
        if (has(world))
            return QK_MIME_WORLD;
    }
    if (has(".htm"))
        return QK_MIME_HTML;
    if (has(".txt"))
        return QK_MIME_TEXT;
    return QK_MIME_OTHER;
}

void QuelmURL::GetRecommendedImageFile(char* buffer)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!buffer || !parent || parent->nGetShowIcons() == 0 || parent->nGetWindowType() == 0)
        return;
    const char* small = "QUELMMPROG";
    const char* large = "QUELMPROG";
    switch (nGetMimeType()) {
    case QK_MIME_WORLD:
        small = "QUELMMWORLD";
        large = "QUELMWORLD";
        break;
    case QK_MIME_HTML:
        small = "QUELMMDOC";
        large = "QUELMDOCUMENT";
        break;
    case QK_MIME_TEXT:
        small = "QUELMMDATA";
        large = "QUELMDATA";
        break;
    default:
        break;
    }
    // Setting 1 always writes the small name. Setting 2 writes the large name only if the object
    // has no image of its own; otherwise the buffer keeps what the caller had in it.
    if (parent->nGetShowIcons() == 1) {
        lstrcpyA(buffer, small);
    } else if (parent->nGetShowIcons() == 2) {
        char own[kText] = {};
        GetImageFile(own);
        if (!own[0])
            lstrcpyA(buffer, large);
    }
}

void QuelmURL::Open(int, int, int, int, RECT*)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    HWND application = resources ? resources->hwndGetAppWindow() : nullptr;
    char url[kText] = {};
    GetURL(url);
    if (!application || !url[0])
        return;
    SetStateFlagOn(QUELM_STATE_OPEN);
    QuelmContainer* parent = pGetParentContainer();
    // SendMessageA returns only after the window has handled the command, so the local url buffer
    // outlives its use.
    const LRESULT answer = SendMessageA(application, WM_COMMAND, QK_CMD_OPEN_URL, reinterpret_cast<LPARAM>(url));
    if (parent && parent->bGetReplaceOnOpening() == 1)
        return;
    if (!parent)
        return;
    HWND window = reinterpret_cast<HWND>(answer);
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    // The answer is just a number until IsWindow confirms it; without a matching container the
    // open flag is taken back below.
    QuelmContainer* opened = (window && IsWindow(window) && containers) ? containers->ContainerFromWindow(window) : nullptr;
    if (opened) {
        opened->pSetObjectOpenedFrom(this);
        pSetContainerOpenedTo(opened);
    } else {
        SetStateFlagOff(QUELM_STATE_OPEN);
    }
}

QuelmObject* QuelmURL::CreateFromTemplate(QuelmContainer* target, QuelmObject*)
{
    const std::string path = NewFolderPath(target);
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    if (path.empty() || !factory)
        return nullptr;  // every name is taken: no folder
    QuelmObject* folder = factory->NewObject(QK_CLASSID_FILE_CONTAINER, "", target, nullptr);
    if (!folder)
        return nullptr;
    folder->SetStyleFlagOff(0x2);
    folder->SetStyleFlagOn(0x40);
    QkNameNewFolder(folder, path, target);
    if (QuelmContainer* opened = folder->OpenInContainer(15, 0, 0, 0, nullptr, nullptr)) {
        delete opened;
        // The folder must not keep a pointer to the container just deleted.
        folder->pSetContainerOpenedTo(nullptr);
    }
    return folder;
}
