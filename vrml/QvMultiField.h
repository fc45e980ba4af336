// The base of the fields that hold a list of values: a bare value or a bracketed,
// comma-separated list. Value arrays live in moveable global memory and grow
// geometrically while a list is read; a field that holds a single value (every field
// as its node makes it) keeps it in the field itself.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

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
    // A value read in part leaves the one at the index as it was.
    bool read1Value(QvReader* reader, int index) override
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
