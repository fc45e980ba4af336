// The parser's string: field values of string type, put-back tokens and message
// arguments.
#pragma once

#include <cstdint>
#include <string>

#include "kit/QkExport.h"

class QK_EXPORT QvText {
public:
    QvText() = default;
    explicit QvText(const char* text) { *this = text; }
    QvText(const QvText&) = default;
    QvText& operator=(const QvText&) = default;
    ~QvText() = default;

    QvText& operator=(const char* text);
    QvText& operator+=(const char* text);
    void append(const char* text, size_t length) { m_text.append(text, length); }
    void append(char c) { m_text.push_back(c); }
    // Makes room for `count` further characters.
    void expand(size_t count) { m_text.reserve(m_text.size() + count); }
    // With `freeStorage` the heap block goes too.
    void makeEmpty(bool freeStorage = true);

    bool operator==(const char* text) const { return m_text == (text ? text : ""); }
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator==(const QvText& other) const { return m_text == other.m_text; }

    const char* getString() const { return m_text.c_str(); }
    int getLength() const { return static_cast<int>(m_text.size()); }
    uint32_t hash() const { return hash(m_text.data(), m_text.size()); }

    static uint32_t hash(const char* text, size_t length);
    static uint32_t hash(const char* text);

private:
    std::string m_text;
};
