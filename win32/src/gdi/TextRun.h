// Draws one run of text: glyphs of a realised font at a reference point, turned by a multiple
// of 90 degrees, with underlines, an optional opaque cell, and an optional extra clip.
#pragma once

#include "Dc.h"
#include "Font.h"

#include <vector>

namespace win32 {

struct TextRun {
    const char* text = nullptr;
    int length = 0;
    const INT* advances = nullptr;        // per-character advances, or null for the font's
    const std::vector<bool>* marks = nullptr; // characters to underline (prefix marks), or null
    int tabWidth = 0;                     // > 0 expands tabs to multiples of it
};

// Width of a run along its baseline; startPen is where the run starts on its line (tab stops
// count from the line's start).
int RunWidth(SizedFont& font, const TextRun& run, int startPen = 0);

// (x, y) is the reference point in surface coordinates; align takes TA_* horizontal and
// vertical bits. quadrant is the escapement / 900 (0..3). Answers the run's width.
int DrawRun(Canvas& canvas, SizedFont& font, const TextRun& run, int x, int y, UINT align, int quadrant,
            bool underline, bool opaque, const RECT* clip);

int QuadrantOf(LONG escapement);

}  // namespace win32
