// The session's 3D text glyphs: turns the characters of a string into renderer prototypes,
// one per character, read from the glyph model files of the data path, and keeps the
// advance ("x offset") of each character for the 3D text shape.
//
// A glyph model file is read line by line; three kinds of lines count, matched anywhere
// in the line and in this order:
//   Vertex x y z          one vertex (further numbers are ignored)
//   Polygon n i1 ... in   one face of 1-based vertex numbers (n itself is not used)
//   x offset = a          the glyph's advance
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

// The advance table covers the codes 33 to 132; entry n is code n + 33.
constexpr int QK_TEXT_FIRST_CODE = 33;
constexpr int QK_TEXT_ADVANCE_COUNT = 100;
// The advance of a character that has no prototype in the current string.
constexpr float QK_TEXT_NO_ADVANCE = -1.0f;
// Lines of a glyph file are read into a buffer of this size.
constexpr int QK_TEXT_LINE_BUFFER = 512;

class QK_EXPORT QuelmTextMgr : public QuelmSession {
public:
    explicit QuelmTextMgr(QuelmSessionMgr* manager);
    ~QuelmTextMgr() override;

    QuelmTextMgr(const QuelmTextMgr&) = delete;
    QuelmTextMgr& operator=(const QuelmTextMgr&) = delete;

    // Nothing to load: the glyph files are read when a string needs them.
    virtual void LoadFonts();
    // Resets the advances, then makes the prototype "<ddd>Text" of every distinct
    // printable character of the text (codes taken modulo 128) from "<data path><ddd>.rwx"
    // and records its advance.
    virtual void ProtoString(char* text);

    // The table of 100 advances the last ProtoString left, read directly by the 3D text shape.
    const float* pGetAdvances() const { return m_advances; }
    // The advance of a code 33 to 132; -1.0 for any other code.
    float fGetAdvance(int code) const;

private:
    void ResetAdvances();
    void MakePrototype(int code);

    float m_advances[QK_TEXT_ADVANCE_COUNT];
};
