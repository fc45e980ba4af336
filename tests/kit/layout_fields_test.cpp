// The field tables of the layout records against the record sizes: in each byte form
// every byte belongs to exactly one field, every counted string has one place, no two
// rows share a member, and every field reaches the operations that take and give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/QuelmChildFields.h"
#include "kit/QuelmHeaderFields.h"
#include "kit/QuelmRecordFields.h"

namespace {

// Each field of the byte form `Form` marks the bytes it takes; a fault names the field
// and the byte.
template <class Form, class Table>
std::vector<std::string> ByteFaults(const Table& table, int size)
{
    std::vector<std::string> owner(static_cast<size_t>(size));
    std::vector<std::string> faults;
    const Form record{};
    QkForEachField(table, [&](const auto& row) {
        if constexpr (QkIsStored<decltype(QkMemberIn<Form>(row))>) {
            const int offset = QkOffsetIn<Form>(row);
            const int bytes = static_cast<int>(sizeof(record.*QkMemberIn<Form>(row)));
            if (offset < 0 || offset + bytes > size) {
                faults.push_back(std::string(row.name) + " at " + std::to_string(offset) + " takes " +
                                 std::to_string(bytes) + " bytes of a " + std::to_string(size) + "-byte record");
                return;
            }
            for (int i = offset; i < offset + bytes; ++i) {
                std::string& by = owner[static_cast<size_t>(i)];
                if (!by.empty())
                    faults.push_back(std::string(row.name) + " overlaps " + by + " at byte " + std::to_string(i));
                by = row.name;
            }
        }
    });
    for (int i = 0; i < size; ++i) {
        if (owner[static_cast<size_t>(i)].empty())
            faults.push_back("byte " + std::to_string(i) + " belongs to no field");
    }
    return faults;
}

// Each text of the strings record `Strings` takes its place, a group of texts one place
// per element.
template <class Strings, class Table>
std::vector<std::string> PlaceFaults(const Table& table, int count)
{
    std::vector<std::string> owner(static_cast<size_t>(count));
    std::vector<std::string> faults;
    const Strings strings{};
    auto take = [&](const char* name, int place) {
        if (place < 0 || place >= count) {
            faults.push_back(std::string(name) + " at place " + std::to_string(place) + " of " + std::to_string(count));
            return;
        }
        std::string& by = owner[static_cast<size_t>(place)];
        if (!by.empty())
            faults.push_back(std::string(name) + " shares place " + std::to_string(place) + " with " + by);
        by = name;
    };
    QkForEachField(table, [&](const auto& row) {
        if constexpr (QkIsStored<decltype(QkMemberIn<Strings>(row))>) {
            const auto& member = strings.*QkMemberIn<Strings>(row);
            using Member = std::remove_cvref_t<decltype(member)>;
            const int elements = std::rank_v<Member> == 2 ? static_cast<int>(std::extent_v<Member, 0>) : 1;
            for (int i = 0; i < elements; ++i)
                take(row.name, QkOffsetIn<Strings>(row) + i);
        }
    });
    for (int i = 0; i < count; ++i) {
        if (owner[static_cast<size_t>(i)].empty())
            faults.push_back("place " + std::to_string(i) + " holds no string");
    }
    return faults;
}

// No two rows name one member of the struct `Form`.
template <class Form, class Table>
std::vector<std::string> SharedMembers(const Table& table)
{
    const Form record{};
    std::vector<std::pair<size_t, std::string>> taken;
    std::vector<std::string> faults;
    QkForEachField(table, [&](const auto& row) {
        if constexpr (QkIsStored<decltype(QkMemberIn<Form>(row))>) {
            const auto* at = reinterpret_cast<const char*>(&(record.*QkMemberIn<Form>(row)));
            const size_t offset = static_cast<size_t>(at - reinterpret_cast<const char*>(&record));
            for (const auto& [other, name] : taken) {
                if (other == offset)
                    faults.push_back(std::string(row.name) + " and " + name + " name one member");
            }
            taken.emplace_back(offset, row.name);
        }
    });
    return faults;
}

// Every in-memory field is held by a file form, and every row has a name of its own.
template <class Table>
std::vector<std::string> RowFaults(const Table& table)
{
    std::set<std::string> names;
    std::vector<std::string> faults;
    QkForEachField(table, [&](const auto& row) {
        if (!names.insert(row.name).second)
            faults.push_back(std::string(row.name) + " is named twice");
        if constexpr (QkIsStored<decltype(row.memory)>) {
            if (!QkIsStored<decltype(row.fixed)> && !QkIsStored<decltype(row.variable)>)
                faults.push_back(std::string(row.name) + " is kept in memory but stored in no form");
        }
    });
    return faults;
}

std::string Joined(const std::vector<std::string>& faults)
{
    std::string out;
    for (const std::string& fault : faults)
        out += fault + "\n";
    return out;
}

TEST(LayoutFields, EveryByteOfEachFormBelongsToOneField)
{
    EXPECT_EQ(Joined(ByteFaults<CONTAINERCTR_fstrUCT16>(QK_CONTAINER_FIELDS, QK_CONTAINER_RECORD16_SIZE)), "");
    EXPECT_EQ(Joined(ByteFaults<VARIABLECONTAINERCTR_fstrUCT16>(QK_CONTAINER_FIELDS,
                                                                QK_VARIABLE_CONTAINER_RECORD16_SIZE)),
              "");
    EXPECT_EQ(Joined(ByteFaults<OBJECTCTR_fstrUCT16>(QK_OBJECT_FIELDS, QK_OBJECT_RECORD16_SIZE)), "");
    EXPECT_EQ(Joined(ByteFaults<VARIABLEOBJECTCTR_fstrUCT16>(QK_OBJECT_FIELDS, QK_VARIABLE_OBJECT_RECORD16_SIZE)), "");
}

TEST(LayoutFields, EveryCountedStringHasOnePlace)
{
    EXPECT_EQ(Joined(PlaceFaults<VARIABLESTRINGSCONTAINERCTR_fstrUCT>(QK_CONTAINER_FIELDS, QK_HEADER_STRING_COUNT)),
              "");
    EXPECT_EQ(Joined(PlaceFaults<VARIABLESTRINGSOBJECTCTR_fstrUCT>(QK_OBJECT_FIELDS, QK_OBJECT_STRING_COUNT)), "");
}

TEST(LayoutFields, NoTwoRowsShareAMember)
{
    EXPECT_EQ(Joined(SharedMembers<CONTAINERCTR_fstrUCT>(QK_CONTAINER_FIELDS)), "");
    EXPECT_EQ(Joined(SharedMembers<CONTAINERCTR_fstrUCT16>(QK_CONTAINER_FIELDS)), "");
    EXPECT_EQ(Joined(SharedMembers<VARIABLECONTAINERCTR_fstrUCT16>(QK_CONTAINER_FIELDS)), "");
    EXPECT_EQ(Joined(SharedMembers<VARIABLESTRINGSCONTAINERCTR_fstrUCT>(QK_CONTAINER_FIELDS)), "");
    EXPECT_EQ(Joined(SharedMembers<OBJECTCTR_fstrUCT>(QK_OBJECT_FIELDS)), "");
    EXPECT_EQ(Joined(SharedMembers<OBJECTCTR_fstrUCT16>(QK_OBJECT_FIELDS)), "");
    EXPECT_EQ(Joined(SharedMembers<VARIABLEOBJECTCTR_fstrUCT16>(QK_OBJECT_FIELDS)), "");
    EXPECT_EQ(Joined(SharedMembers<VARIABLESTRINGSOBJECTCTR_fstrUCT>(QK_OBJECT_FIELDS)), "");
}

TEST(LayoutFields, EachRowIsNamedOnceAndStoredSomewhere)
{
    EXPECT_EQ(Joined(RowFaults(QK_CONTAINER_FIELDS)), "");
    EXPECT_EQ(Joined(RowFaults(QK_OBJECT_FIELDS)), "");
}

// Offset of a member in its record, to compare members of any type.
template <class Record, class T>
size_t MemberOffset(T Record::*member)
{
    static const Record record{};
    return static_cast<size_t>(reinterpret_cast<const char*>(&(record.*member)) -
                               reinterpret_cast<const char*>(&record));
}

// The offsets of the record members that the rows of an apply or capture list take or
// fill, a row for each member it names; steps and words name none.
template <class List>
std::vector<size_t> ListedMembers(const List& list)
{
    std::vector<size_t> offsets;
    auto add = [&](const auto& row) {
        if constexpr (requires { row.members; })
            std::apply([&](auto... member) { (offsets.push_back(MemberOffset(member)), ...); }, row.members);
        else if constexpr (requires { row.member; })
            offsets.push_back(MemberOffset(row.member));
    };
    std::apply([&](const auto&... row) { (add(row), ...); }, list);
    return offsets;
}

// Each in-memory field of `table` is listed once, or not at all when it is named apart;
// a fault names the field and the times it is listed.
template <class Table>
std::string ListFaults(const Table& table, const std::vector<size_t>& listed, const std::set<std::string>& apart)
{
    std::string faults;
    size_t fields = 0;
    QkForEachField(table, [&](const auto& row) {
        if constexpr (QkIsStored<decltype(row.memory)>) {
            ++fields;
            const auto times = std::count(listed.begin(), listed.end(), MemberOffset(row.memory));
            const auto wanted = apart.count(row.name) ? 0 : 1;
            if (times != wanted)
                faults += std::string(row.name) + " listed " + std::to_string(times) + " times\n";
        }
    });
    if (listed.size() + apart.size() != fields)
        faults += std::to_string(listed.size()) + " listed and " + std::to_string(apart.size()) + " apart of " +
                  std::to_string(fields) + " fields\n";
    return faults;
}

template <class List>
int AppliedWords(const List& list)
{
    int words = 0;
    std::apply([&](const auto&... row) { ((words += QkIsAppliedWord<std::decay_t<decltype(row)>> ? 1 : 0), ...); },
               list);
    return words;
}

TEST(LayoutFields, EveryChildFieldIsAppliedOnceOrTakenApart)
{
    // The class makes the child, style and state follow the areas, the rest is carried.
    const std::set<std::string> apart = {"classID",     "state",        "style",       "reserved284",
                                         "reserved291", "reservedRect", "reserved1932"};
    EXPECT_EQ(ListFaults(QK_OBJECT_FIELDS, ListedMembers(QK_CHILD_APPLIED), apart), "");
    // The restricted operations are applied beside the list, 0 where the version lacks them.
    EXPECT_EQ(AppliedWords(QK_CHILD_APPLIED), 0);
}

TEST(LayoutFields, EveryChildFieldIsCapturedOnceOrLeftZero)
{
    const std::set<std::string> apart = {"reserved284", "reserved291", "reservedRect", "reserved1932"};
    EXPECT_EQ(ListFaults(QK_OBJECT_FIELDS, ListedMembers(QK_CHILD_CAPTURED), apart), "");
}

// A container writes no header of its own, so nothing captures one.
TEST(LayoutFields, EveryHeaderFieldIsAppliedOnceOrCarried)
{
    const std::set<std::string> apart = {"secondString", "thirdString",  "reserved608",  "reserved609",
                                         "reserved611",  "reserved1363", "reserved1368", "reserved1382"};
    EXPECT_EQ(ListFaults(QK_CONTAINER_FIELDS, ListedMembers(QK_HEADER_APPLIED), apart), "");
    EXPECT_EQ(AppliedWords(QK_HEADER_APPLIED), 1);  // the control ID
}

}  // namespace
