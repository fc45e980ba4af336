// A container of push buttons shown as a small floating or docked window: a grid of
// cells by icon mode, a grip strip with Move and Close on a floating bar, and a window
// that never takes the activation.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmContainer.h"

class QK_EXPORT QuelmToolBar : public QuelmContainer {
public:
    QuelmToolBar(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    QuelmToolBar(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmToolBar() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    int nGetObjectMenuID() override;
    HCURSOR hGetObjectCursor() override;
    int DropThisObject(HWND window, USHORT keys, POINT* point) override;
    RECT* rcGetRecommendedImageArea(int positionMethod, RECT* base, int viewType, int showIcons,
                                    int showText) override;
    void GetRecommendedCellArea(RECT* cell, int& columns, int& rows, int positionMethod, int viewType, int showIcons,
                                int showText) override;
    void GetRecommendedMargins(int& left, int& top, int& right, int& bottom, int viewType) override;
    void ArrangeChildren(int force, int columns, int cellWidth, int cellHeight) override;
    void InitializeContainer() override;
    void AbsorbAttributes(QuelmObject* source, int flag) override;

    virtual int ChangeToolbarView(int icons, int titles, int resize, int spare, char* layout);
    virtual int IconSizeChanged(int icons);
    virtual int EnableToolbarButton(unsigned int controlID, int enable);

private:
    bool IsFloating();
    // Half the caption height: the side of the grip square and the height of the grip strip.
    static int GripSize();
    void ArrangeBand(int columns, int cellWidth, int cellHeight);
};
