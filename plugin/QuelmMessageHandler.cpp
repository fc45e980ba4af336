/*
 * Gives message handlers their common state and passes a message along the children of a
 * container. ContinueMessageHandlerBroadCast calls MessageProc of the next open handler behind
 * this one, and that handler decides whether the message goes further, so the chain runs by
 * recursion. Open and Close switch the state flag that admits a handler to this chain. One depth
 * counter, shared by the handlers, bounds the nesting.
 */
#include "plugin/QuelmMessageHandler.h"

#include <new>

#include "kit/QuelmContainerMgr.h"

namespace {

// Handlers hand a message on to their siblings from inside their own MessageProc, and
// layouts may hold any number of them: the nesting is bounded.
constexpr int kMaxBroadcastDepth = 256;
// Raised only around the nested call, so it is back at its old value once that call returns.
int g_broadcastDepth = 0;

QuelmObject* ChosenOf(QuelmObject* handler)
{
    QuelmContainerMgr* containers = handler->pGetQuelmContainerMgr();
    return containers ? containers->GetChosenObject() : nullptr;
}

}  // namespace

QuelmMessageHandler::QuelmMessageHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after,
                                         QuelmSessionMgr* manager)
    : QuelmObject(classID, parent, after, manager)
{
    // The bit is added to the ID given, so a caller's other class bits remain.
    nSetClassID(nGetClassID() | QK_CLASSID_MESSAGE_HANDLER);
    SetStateFlagOff(QUELM_STATE_OPEN);
    // Every message handler opens with its container.
    SetStyleFlagOn(QUELM_STYLE_AUTOOPEN);
    nSetMode(0);
    m_pChosenObject = ChosenOf(this);
}

QuelmMessageHandler::QuelmMessageHandler(QuelmObject* source, QuelmContainer* parent, QuelmObject* after,
                                         QuelmSessionMgr* manager)
    : QuelmObject(source, parent, after, manager)
{
    nSetClassID(nGetClassID() | QK_CLASSID_MESSAGE_HANDLER);
    m_pChosenObject = ChosenOf(this);
}

QuelmMessageHandler::~QuelmMessageHandler()
{
    // The pointers are dropped without a delete: the handler does not own these objects.
    m_pChosenObject = nullptr;
    m_pChildObject = nullptr;
}

QuelmObject* QuelmMessageHandler::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmMessageHandler(this, parent, after, pGetSessionMgr());
}

LRESULT QuelmMessageHandler::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ContinueMessageHandlerBroadCast(window, message, wParam, lParam);
}

void QuelmMessageHandler::Open(int, int, int, int, RECT*)
{
    SetStateFlagOn(QUELM_STATE_OPEN | QUELM_STATE_NOTSHOWN);
    Paint(1, nullptr, nullptr);
}

void QuelmMessageHandler::Close() { SetStateFlagOff(QUELM_STATE_OPEN | QUELM_STATE_NOTSHOWN); }

void QuelmMessageHandler::AbsorbAttributes(QuelmObject* source, int flag)
{
    // With a zero flag the handler takes nothing over from the source.
    if (flag)
        QuelmObject::AbsorbAttributes(source, flag);
}

QuelmObject* QuelmMessageHandler::pSetChosenObject(QuelmObject* object) { return m_pChosenObject = object; }
QuelmObject* QuelmMessageHandler::pGetChosenObject() { return m_pChosenObject; }
QuelmObject* QuelmMessageHandler::pSetChildObject(QuelmObject* object) { return m_pChildObject = object; }
QuelmObject* QuelmMessageHandler::pGetChildObject() { return m_pChildObject; }

LRESULT QuelmMessageHandler::ContinueMessageHandlerBroadCast(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Too deep a nesting answers 1, just as the end of the chain does.
    if (g_broadcastDepth >= kMaxBroadcastDepth)
        return 1;
    for (QuelmObject* sibling = pGetNextSibling(); sibling; sibling = sibling->pGetNextSibling()) {
        // The class ID must be equal as a whole: a sibling with further bits set is passed over,
        // like a closed one.
        if (sibling->nGetClassID() != QK_CLASSID_MESSAGE_HANDLER || !(sibling->nGetState() & QUELM_STATE_OPEN))
            continue;
        ++g_broadcastDepth;
        const LRESULT result = sibling->MessageProc(window, message, wParam, lParam);
        --g_broadcastDepth;
        // Only one sibling is called from here; its answer is final.
        return result;
    }
    return 1;
}

UINT QuelmMessageHandler::CommandOf(UINT message, WPARAM wParam)
{
    if (message != WM_COMMAND && message != QK_WM_COMMAND_MESSAGE)
        return 0;
    // The high word is cut off: a wParam of 0x0001EA9D gives 0xEA9D, which is 60061.
    return LOWORD(wParam);
}
