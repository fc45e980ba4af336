// A table of records addressed by handle values. A value is ((generation << 16) | slot) << 2,
// so values are small multiples of 4; freed slots go to the back of a queue and their
// generation moves on, so a value is not reused soon and a stale one finds nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace win32 {

template<typename Record>
class HandleTable {
public:
    static constexpr uint32_t kMaxSlots = 0xFFFF;

    // Stores the record and answers its handle value, or 0 when the table is full.
    uintptr_t Add(std::unique_ptr<Record> record)
    {
        uint32_t index;
        if (m_free.size() > kReuseDelay || m_slots.size() >= kMaxSlots) {
            if (m_free.empty())
                return 0;
            index = m_free.front();
            m_free.pop_front();
        } else {
            m_slots.emplace_back();
            index = static_cast<uint32_t>(m_slots.size() - 1);
        }
        Slot& slot = m_slots[index];
        slot.record = std::move(record);
        return ValueOf(index, slot.generation);
    }

    Record* Find(uintptr_t value) const
    {
        const Slot* slot = SlotOf(value);
        return slot && slot->record && slot->generation == GenerationOf(value) ? slot->record.get() : nullptr;
    }

    template<typename Handle>
    Record* Find(Handle h) const
    {
        return Find(reinterpret_cast<uintptr_t>(h));
    }

    // Takes the record out; the handle value is dead from now on.
    std::unique_ptr<Record> Remove(uintptr_t value)
    {
        if (!Find(value))
            return nullptr;
        uint32_t index = IndexOf(value);
        Slot& slot = m_slots[index];
        std::unique_ptr<Record> record = std::move(slot.record);
        slot.generation = (slot.generation + 1) & kGenerationMask;
        if (slot.generation == 0)
            slot.generation = 1;
        m_free.push_back(index);
        return record;
    }

    template<typename Handle>
    std::unique_ptr<Record> Remove(Handle h)
    {
        return Remove(reinterpret_cast<uintptr_t>(h));
    }

    // Calls f(value, record) for every live record, in slot order.
    template<typename F>
    void ForEach(F&& f) const
    {
        for (uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].record)
                f(ValueOf(i, m_slots[i].generation), *m_slots[i].record);
    }

    size_t Count() const
    {
        size_t n = 0;
        for (const Slot& s : m_slots)
            n += s.record != nullptr;
        return n;
    }

    void Clear()
    {
        m_slots.clear();
        m_free.clear();
    }

private:
    static constexpr uint32_t kGenerationMask = 0x3FFF;
    static constexpr size_t kReuseDelay = 64;

    struct Slot {
        std::unique_ptr<Record> record;
        uint32_t generation = 1;
    };

    static uintptr_t ValueOf(uint32_t index, uint32_t generation)
    {
        return ((static_cast<uintptr_t>(generation) << 16) | (index + 1)) << 2;
    }
    static uint32_t IndexOf(uintptr_t value) { return static_cast<uint32_t>((value >> 2) & 0xFFFF) - 1; }
    static uint32_t GenerationOf(uintptr_t value) { return static_cast<uint32_t>(value >> 18) & kGenerationMask; }

    const Slot* SlotOf(uintptr_t value) const
    {
        if (value == 0 || (value & 3) || (value >> 32))
            return nullptr;
        uint32_t index = IndexOf(value);
        return index < m_slots.size() ? &m_slots[index] : nullptr;
    }

    std::vector<Slot> m_slots;
    std::deque<uint32_t> m_free;
};

}  // namespace win32
