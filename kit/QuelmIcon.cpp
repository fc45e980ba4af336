/*
 * Loads one icon by name and index and holds it as a use-counted entry in a linked list. If
 * loading fails, the entry takes the resource manager's data icon instead but remembers the
 * request, so Matches still recognises it under the name and index asked for.
 */
#include "kit/QuelmIcon.h"

#include <cstring>

#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmTextUtil.h"

namespace {

// ExtractIconA answers 1 for a file that holds no icons.
bool IsIcon(HICON icon) { return icon && icon != reinterpret_cast<HICON>(static_cast<intptr_t>(1)); }

}  // namespace

QuelmIcon::QuelmIcon(QuelmIcon* after, const char* name, int index, QuelmSessionMgr* manager)
    : QuelmLinkList(nullptr, after)
    , QuelmSession(manager)
{
    const std::string_view text = QuelmTextUtil::View(name);
    QuelmTextUtil::CopyBounded(m_requested, text, sizeof m_requested);
    m_requestedIndex = index;
    QuelmResourceMgr* resources = manager ? pGetQuelmResourceMgr() : nullptr;
    HINSTANCE instance = resources ? resources->hGetInstance() : nullptr;

    HICON icon = nullptr;
    bool extracted = false;
    if (!text.empty()) {
        // A dot marks a file name, the one case where the index selects an icon. Other names are
        // resources, taken from the kit's module if they contain QUELM in all capitals or all
        // small letters, otherwise from the session's instance.
        if (text.find('.') != std::string_view::npos) {
            icon = ExtractIconA(instance, m_requested, static_cast<UINT>(index));
            extracted = true;
        } else if (text.find("QUELM") != std::string_view::npos || text.find("quelm") != std::string_view::npos) {
            icon = LoadIconA(QkGetKitModule(), m_requested);
        } else {
            icon = LoadIconA(instance, m_requested);
        }
    }

    if (IsIcon(icon)) {
        m_icon = icon;
        // Extracted icons are the entry's own; resource icons are shared by the module.
        m_owned = extracted;
        m_uses = 1;
        m_index = index;
        QuelmTextUtil::CopyBounded(m_name, text, sizeof m_name);
    } else {
        m_icon = resources ? resources->hGetIcon(QK_ICON_DATA) : nullptr;
        m_fallback = true;
        m_uses = 0;
        m_index = 0;
    }
}

QuelmIcon::~QuelmIcon()
{
    if (m_owned && m_icon)
        DestroyIcon(m_icon);
    m_icon = nullptr;
}

bool QuelmIcon::Matches(const char* name, int index) const
{
    // m_index is 0 in a fallback entry, so the requested index is compared: a failed request for
    // index 5 matches 5, not 0.
    if (m_fallback)
        return index == m_requestedIndex && QuelmTextUtil::EqualsIgnoreCase(m_requested, QuelmTextUtil::View(name));
    return index == m_index && QuelmTextUtil::EqualsIgnoreCase(m_name, QuelmTextUtil::View(name));
}

int QuelmIcon::DecrementAccess()
{
    // The count never drops below zero here: from 1 the first call answers 0 and the next -1.
    if (m_uses <= 0)
        return -1;
    return --m_uses;
}

// The cast relies on the list holding only QuelmIcon entries.
QuelmIcon* QuelmIcon::pGetNextIcon() const { return static_cast<QuelmIcon*>(pGetNextSibling()); }
