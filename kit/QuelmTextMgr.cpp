/*
 * Turns the characters of a text into renderer prototypes by translating glyph model files line by
 * line into vertex and polygon calls. ProtoString is the entry: it clears m_advances, then for
 * each character code opens the file named after it and fills in that code's advance. The table
 * doubles as the record of which characters the current call has already finished.
 */
#include "kit/QuelmTextMgr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStreamFile.h"
#include "render3d/Quelm3DAPI.h"

namespace {

constexpr int kLineSize = 512;

// The numbers of the line after `from`, each introduced by a blank.
std::vector<double> NumbersAfter(const char* from, bool whole)
{
    std::vector<double> numbers;
    // A number without a blank somewhere before it is not found: "=0.5" gives nothing, "= 0.5"
    // gives 0.5.
    for (const char* p = std::strchr(from, ' '); p; p = std::strchr(p + 1, ' ')) {
        const char* start = p;
        while (*start == ' ' || *start == '\t')
            ++start;
        if (!*start)
            break;
        numbers.push_back(whole ? static_cast<double>(std::strtol(start, nullptr, 10)) : std::strtod(start, nullptr));
    }
    return numbers;
}

// Pads to three digits: 65 becomes "065", which names both the prototype "065Text" and the file
// "065.rwx".
std::string PrototypeName(int code)
{
    std::string digits = std::to_string(code);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

}  // namespace

QuelmTextMgr::QuelmTextMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
    for (float& advance : m_advances)
        advance = -1.0f;
}

QuelmTextMgr::~QuelmTextMgr() = default;

void QuelmTextMgr::LoadFonts() {}

void QuelmTextMgr::ProtoString(char* text)
{
    // Runs before the null check, so a null text still clears the table.
    for (float& advance : m_advances)
        advance = -1.0f;
    if (!text)
        return;
    QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
    const std::string data = resources ? resources->szGetDataPath() : "";

    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        // Codes above 127 fold onto the lower half, 193 onto 65, so the index below stays within 0
        // to 94.
        const int code = static_cast<unsigned char>(text[i]) % 128;
        if (code <= 32)
            continue;
        float& advance = m_advances[code - QUELM_TEXT_FIRST_CODE];
        // Only an advance below zero means still to do; zero, even negative zero, counts as done.
        if (!(std::signbit(advance) && advance != 0.0f))
            continue;

        const std::string digits = PrototypeName(code);
        _Quelm3DProtoBegin((digits + "Text").c_str());
        QuelmStreamFile stream(3);
        std::string path = data + digits + ".rwx";
        stream.Open(path.data(), 0, 0);
        char line[kLineSize];
        while (stream.Gets(line, kLineSize - 2)) {
            line[kLineSize - 1] = '\0';
            if (const char* word = std::strstr(line, "Vertex")) {
                std::vector<double> n = NumbersAfter(word, false);
                if (n.size() >= 3)
                    _Quelm3DVertex(float(n[0]), float(n[1]), float(n[2]), 0, 0, 0, 0, 0);
            } else if (const char* word = std::strstr(line, "Polygon")) {
                std::vector<double> n = NumbersAfter(word, true);
                if (n.size() > 2) {
                    std::vector<int32_t> corners;
                    // The first number is skipped, since the count passed on is that of the
                    // corners collected: "Polygon 3 1 2 3" passes corners 1, 2 and 3.
                    for (size_t k = 1; k < n.size(); ++k)
                        corners.push_back(static_cast<int32_t>(n[k]));
                    _Quelm3DPolygon(static_cast<int>(corners.size()), corners.data(), 0);
                }
            } else if (std::strstr(line, "x offset")) {
                if (const char* equals = std::strchr(line, '=')) {
                    std::vector<double> n = NumbersAfter(equals, false);
                    advance = n.empty() ? -1.0f : static_cast<float>(n.back());
                }
            }
        }
        _Quelm3DProtoEnd(0);
    }
}
