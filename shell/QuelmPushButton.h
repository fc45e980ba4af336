// A push button: a raised or sunken button face with a transparent bitmap and its
// title, sized from its container's cells. Tool bars are made of them.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmButton.h"

class QK_EXPORT QuelmPushButton : public QuelmButton {
public:
    QuelmPushButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    QuelmPushButton(QuelmObject* other, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmPushButton() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    // Geometry hint 0x40 sizes the button from the parent's cells, 0x80 widens it to its title.
    void Position(int x, int y) override;
    void RenderImage(int mode, HDC dc, RECT* rect) override;
    // A push button shows no focus frame.
    void RenderTitleBackground(int mode, HDC dc, RECT* rect) override;
    // The button's attributes, only with a non-zero flag.
    void AbsorbAttributes(QuelmObject* other, int flag) override;
};
