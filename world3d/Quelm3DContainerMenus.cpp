// The viewer's pop-up menu: the world's viewpoints as its first submenu, and the check
// marks that follow the view's modes and settings.
#include <windows.h>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"

namespace {

constexpr int kMenuObject = 32000;
constexpr int kMenuContainer = 32001;
constexpr int kMenuContainerAuthor = 32002;
constexpr unsigned int kRestrictMenu = 0x80;

// Every item whose mark follows the state, cleared in this order first.
constexpr UINT kMarked[] = {61000, 61001, 61002, 61003, 61007, 61008, 61027, 61052, 61050, 61051, 61053,
                            61054, 61056, 61090, 61091, 61100, 61075, 61082, 61083, 61084, 61086, 61076,
                            61098, 61097, 61077, 61078, 61030, 61031, 61032, 61062, 61063};

}  // namespace

int Quelm3DContainer::nGetObjectMenuID() { return kMenuContainer; }

HMENU Quelm3DContainer::CreateViewPointMenu(HMENU menu)
{
    if (m_hViewPointMenu)
        DestroyMenu(m_hViewPointMenu);
    m_hViewPointMenu = nullptr;
    if (!menu)
        m_hViewPointMenu = CreatePopupMenu();
    HMENU target = menu ? menu : m_hViewPointMenu;
    if (target && m_pViewPoints) {
        UINT n = 0;
        for (QuelmObject* member = m_pViewPoints->pGetFirstChild(); member; member = member->pGetNextSibling(), ++n) {
            char title[1024] = {};
            member->GetTitle(title);
            title[sizeof title - 1] = 0;
            AppendMenuA(target, MF_STRING, QK_CMD_FIRST_VIEWPOINT + n, title);
        }
    }
    return m_hViewPointMenu;
}

QuelmObject* Quelm3DContainer::OpenObjectMenu(char*, int x, int y, int)
{
    QuelmContainer* parent = QkAsContainer(pGetParentContainer());
    if (parent && QkIsTextView(parent->nGetViewType()))
        return nullptr;
    if (AmIOperable(kRestrictMenu) == static_cast<int>(kRestrictMenu))
        return nullptr;
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
        containers->SetChosenObject(this);

    const int id = nGetObjectMenuID();
    HMENU menu = LoadMenuA(QkGetKitModule(), MAKEINTRESOURCEA(id));
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    HWND owner = nullptr;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources && id != kMenuObject && id != kMenuContainer && id != kMenuContainerAuthor)
        owner = resources->hwndGetAppWindow();
    if (!owner)
        owner = hwndGetPaintWindow();

    if (HMENU viewpoints = CreateViewPointMenu(nullptr)) {
        InsertMenuA(popup, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(viewpoints), "&ViewPoints");
        InsertMenuA(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    // The viewpoint submenu goes with the menu it was put into.
    DestroyMenu(menu);
    m_hViewPointMenu = nullptr;
    return nullptr;
}

void Quelm3DContainer::HandleInitMenu(HMENU menu)
{
    if (!menu)
        return;
    for (UINT item : kMarked)
        CheckMenuItem(menu, item, MF_BYCOMMAND | MF_UNCHECKED);
    EnableMenuItem(menu, 61077, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    EnableMenuItem(menu, 61078, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);

    auto mark = [menu](UINT item, bool on) {
        if (on)
            CheckMenuItem(menu, item, MF_BYCOMMAND | MF_CHECKED);
    };
    mark(m_lOptions & QUELM3D_OPTION_THIRDPERSON ? 61008 : 61007, true);
    mark(61100, m_lOptions & QUELM3D_OPTION_HEADLIGHT);
    mark(61075, m_lClassFlags & QUELM3D_CLASS_ASPECT);
    mark(61082, m_lOptions & QUELM3D_OPTION_FIXEDVIEWPORT);
    mark(61086, m_lOptions & QUELM3D_OPTION_BACKFACES);
    mark(61083, m_lOptions & QUELM3D_OPTION_PERFORMANCE);
    mark(61084, m_lOptions & QUELM3D_OPTION_APPEARANCE);
    mark(61076, m_lOptions & QUELM3D_OPTION_COLLISION);
    mark(61077, m_lOptions & QUELM3D_OPTION_GRAVITY);
    mark(61078, m_lOptions & QUELM3D_OPTION_MOMENTUM);
    mark(61098, m_lClassFlags & QUELM3D_CLASS_ANIMATEVIEWPOINTS);
    mark(61097, m_lClassFlags & QUELM3D_CLASS_BANK);
    if (m_nNavigationMode >= QUELM3D_NAV_WALK && m_nNavigationMode <= QUELM3D_NAV_AUTHOR)
        mark(61000 + static_cast<UINT>(m_nNavigationMode), true);
    mark(61090, m_lOptions & QUELM3D_OPTION_NAVBAR);
    mark(61095, m_lOptions & QUELM3D_OPTION_CHATBAR);
    mark(61052, m_nHUDMode & QUELM3D_HUD_TOGGLE);
    mark(61050, m_nHUDMode & QUELM3D_HUD_DOWNLOAD);
    mark(61051, m_nHUDMode & QUELM3D_HUD_CHAT);
    mark(61053, m_nHUDMode & QUELM3D_HUD_NAVHELP);
    mark(61054, m_nHUDMode & QUELM3D_HUD_VIEWPOINTS);
    mark(61056, m_nHUDMode & QUELM3D_HUD_CROSSHAIRS);
}
