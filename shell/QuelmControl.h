// Base of the kit's controls: an object that carries a field specifier, the field of its
// container's object that it stands for when objects draw their fields.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmObject.h"

class QK_EXPORT QuelmControl : public QuelmObject {
public:
    QuelmControl(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    // The clone constructor: the other object's attributes and field specifier.
    QuelmControl(QuelmObject* other, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmControl() override;

    // Copies the other control's field specifier; with a non-zero flag the object's
    // attributes too.
    void AbsorbAttributes(QuelmObject* other, int flag) override;

    char cGetFieldSpecifier() override;
    char cSetFieldSpecifier(char specifier) override;
    // A control draws no backgrounds of its own.
    void RenderImageBackground(int mode, HDC dc, RECT* rect) override;
    void RenderTitleBackground(int mode, HDC dc, RECT* rect) override;

private:
    BYTE m_cFieldSpecifier = 0;
};
