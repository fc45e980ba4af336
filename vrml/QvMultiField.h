// The base of the fields that hold a list of values: a bare value or a bracketed,
// comma-separated list. Value arrays live in moveable global memory and grow
// geometrically while a list is read; a field that holds a single value (every field
// as its node makes it) keeps it in the field itself.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "vrml/QvError.h"
#include "vrml/QvFieldBase.h"
#include "vrml/QvReader.h"

class QK_EXPORT QvMultiField : public QvFieldBase {
public:
    QvMultiField() = default;
    ~QvMultiField() override;

    bool readValue(QvReader* reader) override;
    // Sets the number of values when it differs; FALSE when memory runs out.
    virtual bool makeRoom(int count);
    // Resizes the value list to exactly `count` values, keeping the first ones; 0
    // frees the array. FALSE when memory runs out.
    virtual bool allocValues(int count) = 0;
    virtual bool read1Value(QvReader* reader, int index) = 0;
    // Gives back the room a list read ahead of its values: the array holds exactly num
    // values afterwards. Done when the read of a list ends.
    virtual void trimToSize();

    int getNum() const { return num; }

    int num = 0;      // values held
    int maxNum = 0;   // values the array has room for

protected:
    // A bare value or a bracketed, comma-separated list, each value read by readOne(index);
    // readRun(index, room) may first read up to `room` values from the index on at once,
    // answering how many.
    template <typename ReadOne, typename ReadRun>
    bool readList(QvReader* reader, ReadOne readOne, ReadRun readRun);
    // Resizes the block of plain values of `elementSize` bytes each; new values are
    // zero. Returns the array or NULL (the old block then stays).
    void* resizeBlock(int count, size_t elementSize);
    void freeBlock();
    void* valueBlock() const { return m_pValues; }

private:
    HGLOBAL m_hValues = nullptr;
    void* m_pValues = nullptr;
    size_t m_elementSize = 0;   // of the values in the block; 0 for other storage
    alignas(8) unsigned char m_single[16];
};

template <typename ReadOne, typename ReadRun>
bool QvMultiField::readList(QvReader* reader, ReadOne readOne, ReadRun readRun)
{
    // A list that fails after some values holds exactly those: nothing of a value read in
    // part, nothing left of an earlier list. One that fails before its first value leaves
    // the field as it was (a value read in part changes nothing).
    const int held = num;
    auto fail = [this, held](int read) {
        const int keep = read > 0 ? read : held;
        if (num != keep)
            (void)allocValues(keep);
        trimToSize();
        return false;
    };
    char c = 0;
    if (!reader->read(c) || c != '[') {
        // A bare value is a list of one.
        reader->putBack(c);
        if (num < 1 && !makeRoom(1))
            return false;
        if (!readOne(0))
            return fail(0);
        return makeRoom(1);
    }
    int count = 0;
    if (!reader->read(c) || c != ']') {
        reader->putBack(c);
        for (int i = 0;; ++i) {
            if (i < maxNum && m_elementSize) {
                // As many values as there is room for, where they follow one another plainly.
                const int run = readRun(i, maxNum - i);
                if (run > 0) {
                    i += run;
                    count = i;
                    num = std::max(num, i);
                }
            }
            if (num <= i) {
                // Room is made ahead (doubling); taking the next value costs nothing.
                if (i < maxNum && m_elementSize)
                    num = i + 1;
                else if (!makeRoom(i + 1))
                    return fail(count);
            }
            if (!readOne(i)) {
                postReadError(reader, "Couldn't read value %d of field", i + 1);
                return fail(count);
            }
            count = i + 1;
            if (!reader->read(c)) {
                postReadError(reader, "Couldn't read value %d of field", i + 1);
                return fail(count);
            }
            if (c == ',') {
                if (reader->peek() == ']') {
                    reader->get(c);   // a trailing comma
                    break;
                }
                continue;
            }
            if (c == ']')
                break;
            postReadError(reader, "Expected '%c' or '%c' but got '%c' while reading value %d", ',', ']', c, i + 1);
            return fail(count);
        }
    }
    if (num > count && !makeRoom(count))
        return false;
    trimToSize();
    return true;
}

// The lists of plain numbers, `PerValue` of type T to a value (a colour, a vector, a
// number), read as the single-value field of the same kind reads one.
template <typename T, int PerValue> class QK_EXPORT QvPlainMultiField : public QvMultiField {
public:
    static constexpr int kPerValue = PerValue;

    // A new field holds one value, all zero.
    QvPlainMultiField() { QvPlainMultiField::allocValues(1); }

    bool allocValues(int count) override
    {
        void* block = resizeBlock(count, sizeof(T) * PerValue);
        values = static_cast<T*>(valueBlock());
        return block || count <= 0;
    }
    void trimToSize() override
    {
        QvMultiField::trimToSize();
        values = static_cast<T*>(valueBlock());
    }
    bool readValue(QvReader* reader) override
    {
        // Runs of plain values taken straight from the buffer; the others read one by one
        // in line, not through the virtual call.
        return readList(
            reader, [this, reader](int index) { return QvPlainMultiField::read1Value(reader, index); },
            [this, reader](int index, int room) {
                return reader->readPlainValues<T, PerValue>(values + static_cast<size_t>(index) * PerValue, room);
            });
    }
    // A value read in part leaves the one at the index as it was.
    bool read1Value(QvReader* reader, int index) final
    {
        T value[PerValue];
        for (int i = 0; i < PerValue; ++i)
            if (!reader->read(value[i]))
                return false;
        std::memcpy(values + static_cast<size_t>(index) * PerValue, value, sizeof value);
        return true;
    }

    T* values = nullptr;   // num values, PerValue numbers each
};
