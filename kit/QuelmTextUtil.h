// Small text helpers shared by the kit: bounded copies and ASCII case-insensitive
// comparisons, as the platform's lstrcpyn and lstrcmpi would do them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace QuelmTextUtil {

// Copies at most size - 1 characters and always terminates; returns the length copied.
size_t CopyBounded(char* destination, std::string_view source, size_t size);

inline std::string_view View(const char* text) { return text ? std::string_view(text) : std::string_view(); }

char ToLower(char c);
char ToUpper(char c);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
std::string Lower(std::string_view text);
std::string Upper(std::string_view text);

}  // namespace QuelmTextUtil
