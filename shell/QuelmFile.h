// A desktop object that stands for a file on disk: opening it opens a container filled
// from the file, plays it when it is a sound, or lists a directory.
#pragma once

#include <string>

#include "kit/QkExport.h"
#include "kit/QuelmObject.h"

class QK_EXPORT QuelmFile : public QuelmObject {
public:
    QuelmFile(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    QuelmFile(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmFile() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    QuelmContainer* pSetContainerOpenedTo(QuelmContainer* container) override;
    QuelmContainer* pGetContainerOpenedTo() override;
    QuelmContainer* OpenInContainer(int method, int viewType, int showIcons, int showText, RECT* rect,
                                    QuelmContainer* container) override;
    int DropThisObject(HWND window, USHORT keys, POINT* point) override;
    int WillIAcceptTheDraggedObjects() override;
    LONG Drop(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect) override;
    int Copy(QuelmContainer* destination) override;
    int Move(QuelmContainer* destination) override;
    int Erase() override;
    int Rename(char* name) override;
    QuelmObject* CreateFromTemplate(QuelmContainer* target, QuelmObject* after) override;
    int AmIAValidTarget(QuelmContainer* container, int operation) override;
    void ExpandCollapse(int flag) override;
    int IsExpandable() override;
    void AbsorbAttributes(QuelmObject* source, int flag) override;

    virtual QuelmContainer* OpenContainer(QuelmContainer* source, QuelmContainer* parent, QuelmObject* after);
    virtual QuelmContainer* OpenContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after);
    virtual int CopyMoveDirectory(QuelmContainer* container, int flag);
    virtual int ConfirmFolderDelete(char* name);
    virtual int GetDrive();

    // True for the four sound forms ".wav", ".WAV", ".mid" and ".MID" in the file.
    static bool NamesASound(const char* file);

protected:
    // Deletes the container once the current message has been handled, so that an object
    // inside it may still finish the call that asked for it.
    static void DeleteAfterReturn(QuelmContainer* container);

private:
    // The steps of OpenInContainer, in order. Each way out without a container clears
    // the open bit again (FailToOpen).
    QuelmContainer* FailToOpen();
    // Methods 1 and 11 become 6 in a parent that replaces on opening; 1 becomes 9 otherwise.
    static int SettledOpenMethod(int method, QuelmContainer* parent);
    // Where the opened container is linked in.
    static QuelmContainer* OpenTargetParent(int method, QuelmContainer* parent, QuelmContainer* sessionContainer);
    // The window of a new container: the given rectangle, or one cascaded by the number
    // of containers and fitted to the screen; empty for the replacing methods 6 and 7.
    RECT OpenWindowRect(int method, int viewType, const RECT* rect);
    // The container whose place the opened one takes: the connected one (7), the parent (6).
    static QuelmContainer* ContainerToReplace(int method, QuelmContainer* parent);
    bool IsOpenOnTheScreen(int method, int viewType, QuelmContainer* parent, QuelmContainer* sessionContainer);
    // The container a cached page opened before, moved under the target parent.
    QuelmContainer* ReuseOpenedContainer(QuelmContainer* targetParent);
    // Plays a sound file instead of opening it; false for any other file.
    bool PlayIfSound(const std::string& file);
    // A copy of the replaced container (6, 7), else a new folder container.
    QuelmContainer* MakeOpenedContainer(int method, QuelmContainer* replaced, QuelmContainer* targetParent);
    // The layout file's header and this object's title; a directory lists its entries.
    void FillOpenedFromFile(QuelmContainer* opened, const std::string& file, int viewType);
    // The window set-up of each method; the replacing methods take over the replaced
    // container's place and window.
    void SetUpOpenedByMethod(QuelmContainer* opened, int method, int viewType, int showIcons, int showText,
                             const RECT& window, QuelmContainer* parent, QuelmContainer* replaced, bool cachedPage);
    // Fills and arranges a container not reused from a cached page.
    void FillOpened(QuelmContainer* opened, int method);
    void TitleOpenedWindow(QuelmContainer* opened);
    // Shows it (all methods but 15); a replacing container is scrolled home and painted.
    void ShowOpened(QuelmContainer* opened, int method, bool cachedPage);
    // In a browsing parent (view 11) this object becomes a cached page and the replaced
    // container stays; otherwise the replaced container goes once the call has returned.
    void SettleReplaced(QuelmContainer* parent, QuelmContainer* replaced, int method);

    QuelmContainer* m_pContainerOpenedTo = nullptr;
};
