/*
 * Carries a one-byte field specifier through cloning and attribute copies, and leaves background
 * drawing empty.
 */
#include "shell/QuelmControl.h"

QuelmControl::QuelmControl(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(classID, parent, after, manager)
{
}

QuelmControl::QuelmControl(QuelmObject* other, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(other, parent, after, manager)
{
    // Flag 0 adds the specifier alone, since the base constructor has already run on the other
    // object.
    QuelmControl::AbsorbAttributes(other, 0);
}

QuelmControl::~QuelmControl() = default;

void QuelmControl::AbsorbAttributes(QuelmObject* other, int flag)
{
    if (!other || other == this)
        return;
    // Copied whatever the flag; a null or identical source has returned above, leaving the byte as
    // it was.
    m_cFieldSpecifier = static_cast<BYTE>(other->cGetFieldSpecifier());
    if (flag)
        QuelmObject::AbsorbAttributes(other, flag);
}

char QuelmControl::cGetFieldSpecifier() { return static_cast<char>(m_cFieldSpecifier); }

char QuelmControl::cSetFieldSpecifier(char specifier)
{
    m_cFieldSpecifier = static_cast<BYTE>(specifier);
    return specifier;
}

void QuelmControl::RenderImageBackground(int, HDC, RECT*) {}

void QuelmControl::RenderTitleBackground(int, HDC, RECT*) {}
