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
constexpr UINT kMarked[] = {QK_CMD_3D_WALK,
                            QK_CMD_3D_FLY,
                            QK_CMD_3D_POINT,
                            QK_CMD_3D_AUTHOR,
                            QK_CMD_3D_FIRST_PERSON,
                            QK_CMD_3D_THIRD_PERSON,
                            QK_CMD_3D_STEREO_CAMERA,
                            QK_CMD_3D_HUD_TOGGLE,
                            QK_CMD_3D_HUD_DOWNLOAD_STATUS,
                            QK_CMD_3D_HUD_CHAT_STATUS,
                            QK_CMD_3D_HUD_NAVIGATION_HELP,
                            QK_CMD_3D_HUD_VIEWPOINTS,
                            QK_CMD_3D_HUD_CROSS_HAIRS,
                            QK_CMD_3D_NAVIGATION_BAR,
                            QK_CMD_3D_CHAT_BAR_ITEM,
                            QK_CMD_3D_HEADLIGHT,
                            QK_CMD_3D_PRESERVE_ASPECT_RATIO,
                            QK_CMD_3D_OPTIMIZE_WINDOW_SIZE,
                            QK_CMD_3D_OPTIMIZE_PERFORMANCE,
                            QK_CMD_3D_OPTIMIZE_APPEARANCE,
                            QK_CMD_3D_BACK_FACES,
                            QK_CMD_3D_COLLISION,
                            QK_CMD_3D_ANIMATE_VIEWPOINTS,
                            QK_CMD_3D_BANK,
                            QK_CMD_3D_GRAVITY,
                            QK_CMD_3D_MOMENTUM,
                            QK_CMD_3D_SOLID,
                            QK_CMD_3D_WIREFRAME,
                            QK_CMD_3D_POINT_CLOUD,
                            QK_CMD_3D_FLAT_SHADING,
                            QK_CMD_3D_SMOOTH_SHADING};

}  // namespace

// OpenObjectMenu loads the resource with this number and also picks the menu's owner window by it.
int Quelm3DContainer::nGetObjectMenuID() { return kMenuContainer; }

// Works in two ways. Given a menu, it appends the viewpoints there and returns null; given null,
// it fills a new pop-up, keeps it in m_hViewPointMenu and returns it. A pop-up still held from an
// earlier call is destroyed first in both cases.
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
        // The command number is the viewpoint's place in the sibling list: the third child gets
        // QK_CMD_FIRST_VIEWPOINT + 2. Whoever handles the command must count the children in the
        // same order.
        for (QuelmObject* member = m_pViewPoints->pGetFirstChild(); member; member = member->pGetNextSibling(), ++n) {
            char title[1024] = {};
            member->GetTitle(title);
            title[sizeof title - 1] = 0;
            AppendMenuA(target, MF_STRING, QK_CMD_FIRST_VIEWPOINT + n, title);
        }
    }
    return m_hViewPointMenu;
}

// Shows the menu at a screen position and returns null on every path; the choice reaches the owner
// window as a command, not the caller as a result.
QuelmObject* Quelm3DContainer::OpenObjectMenu(char*, int x, int y, int)
{
    // A view placed inside a text view leaves the menu to others.
    QuelmContainer* parent = QkAsContainer(pGetParentContainer());
    if (parent && QkIsTextView(parent->nGetViewType()))
        return nullptr;
    if (AmIOperable(kRestrictMenu) == static_cast<int>(kRestrictMenu))
        return nullptr;
    // Set before the menu opens, so that the chosen object is known when a command arrives.
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
        containers->SetChosenObject(this);

    const int id = nGetObjectMenuID();
    HMENU menu = LoadMenuA(QkGetKitModule(), MAKEINTRESOURCEA(id));
    // A loaded menu resource is a menu bar, which cannot be tracked as a pop-up; its first submenu
    // is what gets shown. The bar is still the handle to destroy, as it owns the submenu.
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    HWND owner = nullptr;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // For the three numbers listed, the paint window gets the menu's messages. Other numbers
    // prefer the application window and fall back to the paint window when there is none.
    if (resources && id != kMenuObject && id != kMenuContainer && id != kMenuContainerAuthor)
        owner = resources->hwndGetAppWindow();
    if (!owner)
        owner = hwndGetPaintWindow();

    // Both insertions are by position, so the viewpoints come first, the separator second and the
    // resource's own items after them. If no pop-up could be made, the menu opens without this
    // part.
    if (HMENU viewpoints = CreateViewPointMenu(nullptr)) {
        InsertMenuA(popup, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(viewpoints), "&ViewPoints");
        InsertMenuA(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // Returns once the menu has closed, with the chosen command sent to the owner as a message, so
    // the menu can be destroyed right after.
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    // The viewpoint submenu goes with the menu it was put into.
    DestroyMenu(menu);
    // The handle died with its parent menu; left in place, the next CreateViewPointMenu would
    // destroy it a second time.
    m_hViewPointMenu = nullptr;
    return nullptr;
}

// Derives the marks afresh from the view's fields each time, so code that changes a mode or an
// option need not touch the menu.
void Quelm3DContainer::HandleInitMenu(HMENU menu)
{
    if (!menu)
        return;
    // Looking up by command also finds items in submenus, and an item this menu lacks is simply
    // not changed.
    for (UINT item : kMarked)
        CheckMenuItem(menu, item, MF_BYCOMMAND | MF_UNCHECKED);
    // Greyed items can still carry a mark, so the two calls for gravity and momentum below go on
    // showing their options.
    EnableMenuItem(menu, QK_CMD_3D_GRAVITY, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    EnableMenuItem(menu, QK_CMD_3D_MOMENTUM, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);

    // An off flag leaves the item as it stands, which is why the clearing loop has to run before
    // the first call.
    auto mark = [menu](UINT item, bool on) {
        if (on)
            CheckMenuItem(menu, item, MF_BYCOMMAND | MF_CHECKED);
    };
    // The two camera items exclude each other: one option bit picks which of them is marked.
    mark(m_lOptions & QUELM3D_OPTION_THIRDPERSON ? QK_CMD_3D_THIRD_PERSON : QK_CMD_3D_FIRST_PERSON, true);
    mark(QK_CMD_3D_HEADLIGHT, m_lOptions & QUELM3D_OPTION_HEADLIGHT);
    mark(QK_CMD_3D_PRESERVE_ASPECT_RATIO, m_lClassFlags & QUELM3D_CLASS_ASPECT);
    mark(QK_CMD_3D_OPTIMIZE_WINDOW_SIZE, m_lOptions & QUELM3D_OPTION_FIXEDVIEWPORT);
    mark(QK_CMD_3D_BACK_FACES, m_lOptions & QUELM3D_OPTION_BACKFACES);
    mark(QK_CMD_3D_OPTIMIZE_PERFORMANCE, m_lOptions & QUELM3D_OPTION_PERFORMANCE);
    mark(QK_CMD_3D_OPTIMIZE_APPEARANCE, m_lOptions & QUELM3D_OPTION_APPEARANCE);
    mark(QK_CMD_3D_COLLISION, m_lOptions & QUELM3D_OPTION_COLLISION);
    mark(QK_CMD_3D_GRAVITY, m_lOptions & QUELM3D_OPTION_GRAVITY);
    mark(QK_CMD_3D_MOMENTUM, m_lOptions & QUELM3D_OPTION_MOMENTUM);
    mark(QK_CMD_3D_ANIMATE_VIEWPOINTS, m_lClassFlags & QUELM3D_CLASS_ANIMATEVIEWPOINTS);
    mark(QK_CMD_3D_BANK, m_lClassFlags & QUELM3D_CLASS_BANK);
    // The mode is added to the Walk command, so the command numbers must follow each other in the
    // order of the modes. A mode outside the range marks nothing.
    if (m_nNavigationMode >= QUELM3D_NAV_WALK && m_nNavigationMode <= QUELM3D_NAV_AUTHOR)
        mark(QK_CMD_3D_WALK + static_cast<UINT>(m_nNavigationMode), true);
    mark(QK_CMD_3D_NAVIGATION_BAR, m_lOptions & QUELM3D_OPTION_NAVBAR);
    mark(QK_CMD_3D_CHAT_BAR, m_lOptions & QUELM3D_OPTION_CHATBAR);
    mark(QK_CMD_3D_HUD_TOGGLE, m_nHUDMode & QUELM3D_HUD_TOGGLE);
    mark(QK_CMD_3D_HUD_DOWNLOAD_STATUS, m_nHUDMode & QUELM3D_HUD_DOWNLOAD);
    mark(QK_CMD_3D_HUD_CHAT_STATUS, m_nHUDMode & QUELM3D_HUD_CHAT);
    mark(QK_CMD_3D_HUD_NAVIGATION_HELP, m_nHUDMode & QUELM3D_HUD_NAVHELP);
    mark(QK_CMD_3D_HUD_VIEWPOINTS, m_nHUDMode & QUELM3D_HUD_VIEWPOINTS);
    mark(QK_CMD_3D_HUD_CROSS_HAIRS, m_nHUDMode & QUELM3D_HUD_CROSSHAIRS);
}
