// Message boxes: never modal here. A scripted answer or the answerer stands in for the user;
// each box is logged with what it showed.
#include "common/Reset.h"
#include "user/WindowRecord.h"
#include "win32/kernel.h"
#include "win32/testing_ui.h"
#include "win32/ui.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ShownBox {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
    int result = 0;
};

// Queued answers come before the answerer, and each serves one box. The log grows until the reset.
struct BoxState {
    Win32MessageBoxAnswerer answerer = nullptr;
    void* context = nullptr;
    std::deque<int> answers;
    std::vector<std::unique_ptr<ShownBox>> shown;
};

BoxState& Boxes()
{
    static BoxState state;
    return state;
}

void ResetBoxes()
{
    // Assigning a fresh state drops the answerer, the queue and the log together, and with them
    // the strings that Win32TestGetMessageBox handed out.
    Boxes() = BoxState();
}

win32::ResetHook g_reset(&ResetBoxes);

// The answers a box of this type can give; anything else from an answerer is refused.
bool Offers(UINT type, int id)
{
    // The mask leaves only the button set, so icon and default button bits don't matter: MB_YESNO
    // with MB_ICONQUESTION still offers just Yes and No.
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return id == IDOK;
    case MB_OKCANCEL:
        return id == IDOK || id == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
        return id == IDABORT || id == IDRETRY || id == IDIGNORE;
    case MB_YESNOCANCEL:
        return id == IDYES || id == IDNO || id == IDCANCEL;
    case MB_YESNO:
        return id == IDYES || id == IDNO;
    case MB_RETRYCANCEL:
        return id == IDRETRY || id == IDCANCEL;
    default:
        // For other button sets, the range covers the IDs from Abort through No, besides OK and
        // Cancel.
        return id == IDOK || id == IDCANCEL || (id >= IDABORT && id <= IDNO);
    }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // A null owner is fine; a handle that names no window fails before an answer is used up or
    // anything is logged.
    if (owner && !win32::FindWindowRecord(owner)) {
        win32::SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    BoxState& s = Boxes();
    auto box = std::make_unique<ShownBox>();
    box->owner = owner;
    // Copied, so the log doesn't depend on the caller's strings.
    box->text = text ? text : "";
    box->caption = caption ? caption : "Error";
    box->type = type;
    // With nobody to answer, the box is taken as read: IDOK.
    int result = IDOK;
    bool answered = true;
    if (!s.answers.empty()) {
        result = s.answers.front();
        s.answers.pop_front();
    } else if (s.answerer) {
        // Called before the box is logged, so a count taken inside the answerer doesn't include
        // this box yet.
        result = s.answerer(owner, box->text.c_str(), box->caption.c_str(), type, s.context);
    } else {
        answered = false;
    }
    // The default skips this check: with nobody to answer, an MB_YESNO box gives IDOK, though
    // Offers would refuse it. A refused answer becomes 0 and the box is still logged.
    if (answered && !Offers(type, result)) {
        win32::SetError(ERROR_INVALID_PARAMETER);
        result = 0;
    }
    box->result = result;
    s.shown.push_back(std::move(box));
    return result;
}

int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD)
{
    return MessageBoxA(owner, text, caption, type);
}

void Win32TestSetMessageBoxAnswerer(Win32MessageBoxAnswerer answerer, void* context)
{
    Boxes().answerer = answerer;
    Boxes().context = context;
}

void Win32TestQueueMessageBoxAnswer(int result)
{
    Boxes().answers.push_back(result);
}

int Win32TestMessageBoxCount(void)
{
    return static_cast<int>(Boxes().shown.size());
}

BOOL Win32TestGetMessageBox(int index, Win32ShownMessageBox* out)
{
    auto& shown = Boxes().shown;
    if (index < 0 || static_cast<size_t>(index) >= shown.size() || !out)
        return FALSE;
    const ShownBox& b = *shown[index];
    out->owner = b.owner;
    // Both strings belong to the log and stay good until the reset.
    out->text = b.text.c_str();
    out->caption = b.caption.c_str();
    out->type = b.type;
    out->result = b.result;
    return TRUE;
}
