// The session's 3D text glyphs: each printable character of a text becomes a renderer
// prototype built from its glyph model file, and its advance is kept in a table that
// the 3D text shape reads.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

constexpr int QUELM_TEXT_FIRST_CODE = 33;
constexpr int QUELM_TEXT_CODE_COUNT = 100;  // codes 33 to 132

class QK_EXPORT QuelmTextMgr : public QuelmSession {
public:
    explicit QuelmTextMgr(QuelmSessionMgr* manager);
    ~QuelmTextMgr() override;

    virtual void LoadFonts();
    // Makes the prototype of every distinct printable character of the text and records
    // its advance; the table first forgets the previous text.
    virtual void ProtoString(char* text);

    // Entry n is the advance of code n + 33; -1 while the character has none.
    float m_advances[QUELM_TEXT_CODE_COUNT];
};
