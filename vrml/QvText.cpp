#include "vrml/QvText.h"

#include <cstring>

QvText& QvText::operator=(const char* text)
{
    // assign() copes with a source inside our own storage.
    m_text.assign(text ? text : "");
    return *this;
}

QvText& QvText::operator+=(const char* text)
{
    if (text)
        m_text.append(text);
    return *this;
}

void QvText::makeEmpty(bool freeStorage)
{
    m_text.clear();
    if (freeStorage)
        m_text.shrink_to_fit();
}

uint32_t QvText::hash(const char* text, size_t length)
{
    // Each byte is sign-extended and XORed in at a shift that steps by 5 and wraps
    // above 24; name tables depend on this exact distribution.
    uint32_t result = 0;
    unsigned shift = 0;
    for (size_t i = 0; i < length; ++i) {
        int32_t value = static_cast<signed char>(text[i]);
        result ^= static_cast<uint32_t>(value) << shift;
        shift += 5;
        if (shift > 24)
            shift -= 24;
    }
    return result;
}

uint32_t QvText::hash(const char* text)
{
    return text ? hash(text, std::strlen(text)) : 0;
}
