// A desktop object that stands for a file on disk: opening it opens a container filled
// from the file, plays it when it is a sound, or lists a directory.
#pragma once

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
    // The container opened to while the one stored lives, else null.
    QuelmContainer* pGetLiveContainerOpenedTo() const { return m_containerOpenedTo.Get(); }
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
    QkLiveRef<QuelmContainer> m_containerOpenedTo;
};
