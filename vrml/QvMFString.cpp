#include "vrml/QvMFString.h"

#include <utility>

#include "vrml/QvReader.h"

// A new field holds one empty string.
QvMFString::QvMFString() { allocValues(1); }

bool QvMFString::allocValues(int count)
{
    if (count < 0)
        count = 0;
    // The vector grows geometrically; shrinking keeps its storage.
    m_strings.resize(static_cast<size_t>(count));
    num = count;
    maxNum = static_cast<int>(m_strings.capacity());
    values = count ? m_strings.data() : nullptr;
    return true;
}

bool QvMFString::read1Value(QvReader* reader, int index)
{
    // A string that cannot be read leaves the one at the index as it was.
    QvText text;
    if (!reader->read(text))
        return false;
    values[index] = std::move(text);
    return true;
}

void QvMFString::trimToSize()
{
    m_strings.shrink_to_fit();
    maxNum = static_cast<int>(m_strings.capacity());
    values = num ? m_strings.data() : nullptr;
}
