/*
 * Turns URL commands that arrive as window messages into calls on the handler's parent container.
 * MessageProc takes the command out of the message and gives the two URL commands to
 * HandleURLCommand, which retrieves the URL, moves the view to a viewpoint, or opens the URL.
 * Messages not served here go on to a sibling handler through the base class. Opening the handler
 * passes its own URL to the virtual Comm_GetURL, which does nothing here and leaves the asking to
 * derived classes.
 */
#include "plugin/QuelmCommunicationsHandler.h"

#include <cstring>
#include <new>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmVocabulary.h"
#include "plugin/QkContainerLookups.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DViewPoint.h"

namespace {

constexpr int kKitTextSize = 1024;  // what the kit's text getters write at most

std::string URLOf(QuelmObject* object)
{
    // Zeroed first, so a getter that writes nothing yields an empty string.
    char text[kKitTextSize] = {};
    object->GetURL(text);
    return text;
}

// The text of a command's second parameter; an empty text for none.
std::string TextOf(LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    return text ? std::string(text) : std::string();
}

QuelmObject* ViewPointsListOf(QuelmContainer* view)
{
    // The cast gives null for a null view and for one that is no 3D container, so callers get no
    // list in either case.
    auto* world = dynamic_cast<Quelm3DContainer*>(view);
    return world ? world->pGetViewPointsList() : nullptr;
}

// The view goes there at once and is drawn.
void ShowViewPoint(QuelmContainer* view, QuelmObject* point)
{
    auto* world = dynamic_cast<Quelm3DContainer*>(view);
    auto* viewpoint = dynamic_cast<Quelm3DViewPoint*>(point);
    if (!world || !viewpoint)
        return;
    world->GoToViewPoint(viewpoint, 0);
    world->Render(0, nullptr, nullptr);
}

}  // namespace

QuelmCommunicationsHandler::QuelmCommunicationsHandler(unsigned int classID, QuelmContainer* parent,
                                                       QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmMessageHandler(classID, parent, after, manager)
{}

QuelmCommunicationsHandler::QuelmCommunicationsHandler(QuelmObject* source, QuelmContainer* parent,
                                                       QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmMessageHandler(source, parent, after, manager)
{}

QuelmCommunicationsHandler::~QuelmCommunicationsHandler() = default;

QuelmObject* QuelmCommunicationsHandler::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmCommunicationsHandler(this, parent, after, pGetSessionMgr());
}

void QuelmCommunicationsHandler::AbsorbAttributes(QuelmObject* source, int flag)
{
    QuelmMessageHandler::AbsorbAttributes(source, flag);
}

void QuelmCommunicationsHandler::Open(int, int, int, int, RECT*)
{
    // The text lives only until this call returns: an override of Comm_GetURL that needs it longer
    // must copy it.
    std::string url = OwnURL();
    Comm_GetURL(url.data());
}

void QuelmCommunicationsHandler::Comm_GetURL(char*) {}

std::string QuelmCommunicationsHandler::OwnURL() { return URLOf(this); }

bool QuelmCommunicationsHandler::ViewPointTitleMatches(const std::string& title, const std::string& name)
{
    // Equal lengths let one index serve both strings. "Entry" matches "ENTRY", "Entry1" fails
    // here, and two empty texts match.
    if (title.size() != name.size())
        return false;
    for (size_t i = 0; i < title.size(); ++i) {
        // Only A to Z are folded, so the result does not depend on the locale; other bytes must be
        // identical.
        char a = title[i], b = name[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

LRESULT QuelmCommunicationsHandler::HandleURLCommand(UINT command, LPARAM lParam)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent)
        return 0;
    // The whole URL is handed on, however long; the callee may cut its copy.
    std::string copy = TextOf(lParam);
    if (command == QK_CMD_RETRIEVE_URL) {
        parent->RetrieveURL(copy.data());
        return 0;
    }
    QuelmContainer* view = QkViewContainerOf(parent);
    // The last '#' starts the fragment: in "a.wrl#b#Top" it is at index 7, and the name is "Top".
    const size_t hash = copy.rfind('#');
    if (view && hash != std::string::npos && URLOf(view).find(copy) != std::string::npos &&
        static_cast<unsigned int>(view->nGetClassID()) == QK_CLASSID_3D_CONTAINER) {
        const std::string name = copy.substr(hash + 1);
        if (QuelmObject* list = ViewPointsListOf(view)) {
            for (QuelmObject* point = list->pGetFirstChild(); point; point = point->pGetNextSibling()) {
                char title[kKitTextSize] = {};
                point->GetTitle(title);
                if (ViewPointTitleMatches(title, name)) {
                    // The first matching title wins, and returning here keeps the URL from being
                    // opened as well.
                    ShowViewPoint(view, point);
                    return 0;
                }
            }
        }
    }
    // Also reached when no viewpoint title matches, so an unknown fragment still opens as an
    // ordinary URL.
    parent->OpenURL(copy.data());
    return 0;
}

LRESULT QuelmCommunicationsHandler::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (CommandOf(message, wParam)) {
    case QK_CMD_RETRIEVE_URL:
    case QK_CMD_SHOW_URL:
        return HandleURLCommand(CommandOf(message, wParam), lParam);
    // Answered here without a broadcast, so no later sibling receives this command from this
    // handler.
    case QK_CMD_LOCAL_STREAM:
        return 0;
    default:
        return ContinueMessageHandlerBroadCast(window, message, wParam, lParam);
    }
}
