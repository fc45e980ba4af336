// A window size given on a command line as WIDTHxHEIGHT.
#pragma once

#include <cstdio>

namespace host {

// The largest side a tool's window may have.
constexpr int kLargestWindowSide = 8192;

// Reads WIDTHxHEIGHT, nothing after it, each side from its smallest to kLargestWindowSide.
inline bool ParseWindowSize(const char* text, int smallestWidth, int smallestHeight, int& width, int& height)
{
    int w = 0, h = 0, used = 0;
    if (std::sscanf(text, "%dx%d%n", &w, &h, &used) != 2 || text[used] != '\0')
        return false;
    if (w < smallestWidth || h < smallestHeight || w > kLargestWindowSide || h > kLargestWindowSide)
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace host
