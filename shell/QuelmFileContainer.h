// The folder: a file object whose layout opens into a container window, that lists a
// directory when it stands for one, expands in place in trees, takes dropped objects into
// its layout, and is made new from a template.
#pragma once

#include <string>

#include "kit/QkExport.h"
#include "shell/QuelmFile.h"

class QK_EXPORT QuelmFileContainer : public QuelmFile {
public:
    QuelmFileContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    QuelmFileContainer(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmFileContainer() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    void GetRecommendedImageFile(char* buffer) override;
    void Open(int method, int viewType, int showIcons, int showText, RECT* rect) override;
    HBITMAP CreateThumbnail(int width, int height) override;
    int PrepDrag(HWND window, USHORT keys, POINT* point) override;
    LONG GiveFeedback(ULONG effect, HDC dc, int x, int y) override;
    int DropThisObject(HWND window, USHORT keys, POINT* point) override;
    LONG Drop(QuelmObject* dataObject, ULONG keys, POINT* point, ULONG* effect) override;
    int Erase() override;
    int ChangeFile(char* name) override;
    QuelmObject* CreateFromTemplate(QuelmContainer* target, QuelmObject* after) override;
    void ExpandCollapse(int flag) override;
    int IsExpandable() override;
    void AbsorbAttributes(QuelmObject* source, int flag) override;

protected:
    // The new unique "FOLDER.FLR" path in the directory of the container's file; empty
    // when every name there is taken.
    std::string NewFolderPath(QuelmContainer* container);
};

// A new folder object takes the file and directory of `path` (a new "FOLDER.FLR" path),
// its default image and a title "Folder" unique in `target`.
QK_EXPORT void QkNameNewFolder(QuelmObject* folder, const std::string& path, QuelmContainer* target);
