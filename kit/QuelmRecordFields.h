// The fields of the layout records, described once: one table per record kind, one row
// per field, in the order of the fixed form of versions 1 and 2.
//
// A row gives the field's name (as the layout text spells it), its member in the
// in-memory record, and its member and byte offset in each file form that holds it. A
// text's offset in the variable form is its place among the counted strings. A form
// that does not hold the field says QkNotStored; a field with no in-memory member is
// not read. The byte forms, the conversions between the forms, the counted strings and
// the layout text are all walks over these tables, so adding a field is one row.
//
// Conversions copy a field between two forms that both hold it, with the same integer
// type on both sides; rectangles are sign-extended into memory and keep their low 16
// bits on the way back.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "kit/QuelmRecords.h"
#include "kit/QuelmTextUtil.h"

// A form that does not hold the field.
struct QkNotStored {};

// The field's member in one file form and its offset there.
template <class Record, class T>
struct QkAt {
    T Record::*member;
    int offset;
};

template <class Record, class T>
QkAt(T Record::*, int) -> QkAt<Record, T>;

// How the layout text writes a number.
enum class QkShow { Decimal, Hex };

template <class Memory, class Fixed, class Variable>
struct QkField {
    const char* name;
    Memory memory;      // member of the in-memory record, or QkNotStored: not read
    Fixed fixed;        // QkAt of the 1391- or 1935-byte form, or QkNotStored
    Variable variable;  // QkAt of the 70- or 81-byte form or of the strings, or QkNotStored
    QkShow show = QkShow::Decimal;
};

template <class Memory, class Fixed, class Variable>
QkField(const char*, Memory, Fixed, Variable) -> QkField<Memory, Fixed, Variable>;
template <class Memory, class Fixed, class Variable>
QkField(const char*, Memory, Fixed, Variable, QkShow) -> QkField<Memory, Fixed, Variable>;

// Array fields whose elements the layout text names one by one, element by element
// across the group: "searchSpec1", "searchSpecKind1", "searchSpec2", ... Each element
// lies one element size further in every form; a text one place further.
template <class... Fields>
struct QkEach {
    std::tuple<Fields...> fields;
};

template <class... Fields>
QkEach(std::tuple<Fields...>) -> QkEach<Fields...>;

// A word that follows the fixed part of a variable record in some versions.
template <class Record, class T>
struct QkWord {
    const char* name;
    T Record::*member;
    int firstVersion;
    int lastVersion;
    QkShow show = QkShow::Decimal;
};

template <class Record, class T>
QkWord(const char*, T Record::*, int, int) -> QkWord<Record, T>;
template <class Record, class T>
QkWord(const char*, T Record::*, int, int, QkShow) -> QkWord<Record, T>;

template <class Record, class T>
constexpr bool QkCarries(const QkWord<Record, T>& word, int version)
{
    return version >= word.firstVersion && version <= word.lastVersion;
}

inline constexpr auto QK_CONTAINER_FIELDS = [] {
    using H = CONTAINERCTR_fstrUCT;
    using F = CONTAINERCTR_fstrUCT16;
    using V = VARIABLECONTAINERCTR_fstrUCT16;
    using S = VARIABLESTRINGSCONTAINERCTR_fstrUCT;
    constexpr QkNotStored none;
    return std::tuple{
        QkField{"version", &H::version, QkAt{&F::version, 0}, QkAt{&V::version, 0}},
        QkField{"title", &H::title, QkAt{&F::title, 1}, QkAt{&S::title, 0}},
        QkField{"secondString", &H::secondString, QkAt{&F::secondString, 147}, QkAt{&S::secondString, 1}},
        QkField{"thirdString", &H::thirdString, QkAt{&F::thirdString, 292}, QkAt{&S::thirdString, 2}},
        QkField{"filter", &H::filter, QkAt{&F::filter, 437}, QkAt{&S::filter, 3}},
        QkField{"imageFile", &H::imageFile, QkAt{&F::imageFile, 452}, QkAt{&S::imageFile, 4}},
        QkField{"windowType", &H::windowType, QkAt{&F::windowType, 597}, QkAt{&V::windowType, 1}},
        QkField{"mappedToDirectory", &H::mappedToDirectory, QkAt{&F::mappedToDirectory, 598},
                QkAt{&V::mappedToDirectory, 2}},
        QkField{"resourceID", &H::resourceID, QkAt{&F::resourceID, 599}, QkAt{&V::resourceID, 3}},
        QkField{"viewType", &H::viewType, QkAt{&F::viewType, 600}, QkAt{&V::viewType, 4}},
        QkField{"showIcons", &H::showIcons, QkAt{&F::showIcons, 601}, QkAt{&V::showIcons, 5}},
        QkField{"showText", &H::showText, QkAt{&F::showText, 602}, QkAt{&V::showText, 6}},
        QkField{"sortType", &H::sortType, QkAt{&F::sortType, 603}, QkAt{&V::sortType, 7}},
        QkField{"borderStyle", &H::borderStyle, QkAt{&F::borderStyle, 604}, QkAt{&V::borderStyle, 8}},
        QkField{"sortAscending", &H::sortAscending, QkAt{&F::sortAscending, 605}, QkAt{&V::sortAscending, 9}},
        QkField{"reserved606", none, QkAt{&F::reserved606, 606}, none},
        QkField{"reserved10", none, none, QkAt{&V::reserved10, 10}},
        QkField{"replaceOnOpening", &H::replaceOnOpening, QkAt{&F::replaceOnOpening, 607},
                QkAt{&V::replaceOnOpening, 11}},
        QkField{"reserved12", none, none, QkAt{&V::reserved12, 12}},
        QkField{"reserved608", &H::reserved608, QkAt{&F::reserved608, 608}, none},
        QkField{"reserved609", &H::reserved609, QkAt{&F::reserved609, 609}, QkAt{&V::reserved609, 30}},
        QkField{"reserved611", &H::reserved611, QkAt{&F::reserved611, 611}, QkAt{&V::reserved611, 32}},
        QkField{"persistentChildCount", &H::persistentChildCount, QkAt{&F::persistentChildCount, 613},
                QkAt{&V::persistentChildCount, 34}},
        QkField{"searchSpecCount", &H::searchSpecCount, QkAt{&F::searchSpecCount, 615},
                QkAt{&V::searchSpecCount, 36}},
        QkEach{std::tuple{
            QkField{"searchSpec", &H::searchSpecs, QkAt{&F::searchSpecs, 617}, QkAt{&S::searchSpecs, 5}},
            QkField{"searchSpecKind", &H::searchSpecKinds, QkAt{&F::searchSpecKinds, 1342},
                    QkAt{&V::searchSpecKinds, 25}},
        }},
        QkField{"imageArea", &H::imageArea, QkAt{&F::imageArea, 1347}, QkAt{&V::imageArea, 54}},
        QkField{"reserved1355", none, QkAt{&F::reserved1355, 1355}, none},
        QkField{"reserved62", none, none, QkAt{&V::reserved62, 62}},
        QkField{"containerClassFlags", &H::containerClassFlags, QkAt{&F::containerClassFlags, 1361},
                QkAt{&V::containerClassFlags, 68}, QkShow::Hex},
        QkField{"reserved1363", &H::reserved1363, QkAt{&F::reserved1363, 1363}, QkAt{&V::reserved1363, 13}},
        QkField{"cellHeight", &H::cellHeight, QkAt{&F::cellHeight, 1364}, QkAt{&V::cellHeight, 38}},
        QkField{"cellWidth", &H::cellWidth, QkAt{&F::cellWidth, 1366}, QkAt{&V::cellWidth, 40}},
        QkField{"reserved1368", &H::reserved1368, QkAt{&F::reserved1368, 1368}, QkAt{&V::reserved1368, 42}},
        QkField{"bottomMargin", &H::bottomMargin, QkAt{&F::bottomMargin, 1380}, QkAt{&V::bottomMargin, 14}},
        QkField{"rightMargin", &H::rightMargin, QkAt{&F::rightMargin, 1381}, QkAt{&V::rightMargin, 15}},
        QkField{"reserved1382", &H::reserved1382, QkAt{&F::reserved1382, 1382}, QkAt{&V::reserved1382, 16}},
        QkField{"backgroundColor", &H::backgroundColor, QkAt{&F::backgroundColor, 1385},
                QkAt{&V::backgroundColor, 19}},
        QkField{"font", &H::font, QkAt{&F::font, 1386}, QkAt{&V::font, 20}},
        QkField{"focusable", &H::focusable, QkAt{&F::focusable, 1387}, QkAt{&V::focusable, 21}},
        QkField{"leftMargin", &H::leftMargin, QkAt{&F::leftMargin, 1388}, QkAt{&V::leftMargin, 22}},
        QkField{"topMargin", &H::topMargin, QkAt{&F::topMargin, 1389}, QkAt{&V::topMargin, 23}},
        QkField{"backgroundType", &H::backgroundType, QkAt{&F::backgroundType, 1390},
                QkAt{&V::backgroundType, 24}},
    };
}();

inline constexpr auto QK_OBJECT_FIELDS = [] {
    using O = OBJECTCTR_fstrUCT;
    using F = OBJECTCTR_fstrUCT16;
    using V = VARIABLEOBJECTCTR_fstrUCT16;
    using S = VARIABLESTRINGSOBJECTCTR_fstrUCT;
    constexpr QkNotStored none;
    // The in-memory reserved word at 0 is never filled: it stays 0.
    return std::tuple{
        QkField{"reserved0", none, QkAt{&F::reserved0, 0}, none},
        QkField{"reserved2", none, none, QkAt{&V::reserved2, 2}},
        QkField{"classID", &O::classID, QkAt{&F::classID, 2}, QkAt{&V::classID, 0}},
        QkField{"controlID", &O::controlID, QkAt{&F::controlID, 4}, QkAt{&V::controlID, 4}},
        QkField{"groupID", &O::groupID, QkAt{&F::groupID, 6}, QkAt{&V::groupID, 6}},
        QkField{"responderMessage", &O::responderMessage, QkAt{&F::responderMessage, 8},
                QkAt{&V::responderMessage, 8}},
        QkField{"responderParam1", &O::responderParam1, QkAt{&F::responderParam1, 10},
                QkAt{&V::responderParam1, 28}},
        QkField{"responderParam2", &O::responderParam2, QkAt{&F::responderParam2, 14},
                QkAt{&V::responderParam2, 32}},
        QkField{"desiredImageArea", &O::desiredImageArea, QkAt{&F::desiredImageArea, 18},
                QkAt{&V::desiredImageArea, 36}},
        QkField{"objectLink", &O::objectLink, QkAt{&F::objectLink, 26}, QkAt{&S::objectLink, 5}},
        QkField{"soundFile", &O::soundFile, QkAt{&F::soundFile, 155}, QkAt{&S::soundFile, 6}},
        QkField{"desiredTitleArea", &O::desiredTitleArea, QkAt{&F::desiredTitleArea, 276},
                QkAt{&V::desiredTitleArea, 44}},
        QkField{"reserved284", &O::reserved284, QkAt{&F::reserved284, 284}, QkAt{&V::reserved284, 76}},
        QkField{"state", &O::state, QkAt{&F::state, 285}, QkAt{&V::state, 10}, QkShow::Hex},
        QkField{"style", &O::style, QkAt{&F::style, 287}, QkAt{&V::style, 12}, QkShow::Hex},
        QkField{"responderControlID", &O::responderControlID, QkAt{&F::responderControlID, 289},
                QkAt{&V::responderControlID, 14}},
        QkField{"reserved291", &O::reserved291, QkAt{&F::reserved291, 291}, QkAt{&V::reserved291, 77}},
        QkField{"title", &O::title, QkAt{&F::title, 292}, QkAt{&S::title, 0}},
        QkField{"file", &O::file, QkAt{&F::file, 437}, QkAt{&S::file, 1}},
        QkField{"params", &O::params, QkAt{&F::params, 582}, QkAt{&S::params, 2}},
        QkField{"workingDirectory", &O::workingDirectory, QkAt{&F::workingDirectory, 1606},
                QkAt{&S::workingDirectory, 3}},
        QkField{"imageFile", &O::imageFile, QkAt{&F::imageFile, 1751}, QkAt{&S::imageFile, 4}},
        QkField{"iconIndex", &O::iconIndex, QkAt{&F::iconIndex, 1896}, QkAt{&V::iconIndex, 16}},
        QkField{"imageArea", &O::imageArea, QkAt{&F::imageArea, 1898}, QkAt{&V::imageArea, 52}},
        QkField{"titleArea", &O::titleArea, QkAt{&F::titleArea, 1906}, QkAt{&V::titleArea, 60}},
        QkField{"reservedRect", &O::reservedRect, QkAt{&F::reservedRect, 1914}, QkAt{&V::reservedRect, 68}},
        QkField{"groupOrder", &O::groupOrder, QkAt{&F::groupOrder, 1922}, QkAt{&V::groupOrder, 18}},
        QkField{"useDefaultPaths", &O::useDefaultPaths, QkAt{&F::useDefaultPaths, 1924},
                QkAt{&V::useDefaultPaths, 20}, QkShow::Hex},
        QkField{"resourceID", &O::resourceID, QkAt{&F::resourceID, 1926}, QkAt{&V::resourceID, 22}},
        QkField{"titleAlignment", &O::titleAlignment, QkAt{&F::titleAlignment, 1928},
                QkAt{&V::titleAlignment, 24}, QkShow::Hex},
        QkField{"fieldSpecifier", &O::fieldSpecifier, QkAt{&F::fieldSpecifier, 1930},
                QkAt{&V::fieldSpecifier, 26}},
        QkField{"geometryHint", &O::geometryHint, QkAt{&F::geometryHint, 1931}, QkAt{&V::geometryHint, 27}},
        QkField{"reserved1932", &O::reserved1932, QkAt{&F::reserved1932, 1932}, QkAt{&V::reserved1932, 78}},
        QkField{"openMethod", &O::openMethod, QkAt{&F::openMethod, 1933}, QkAt{&V::openMethod, 79}},
        QkField{"positionMethod", &O::positionMethod, QkAt{&F::positionMethod, 1934},
                QkAt{&V::positionMethod, 80}},
    };
}();

// The words between the fixed part and the strings (and after the strings) of the
// variable forms.
inline constexpr QkWord QK_HEADER_CONTROL_ID{"controlID", &QkHeaderRecord::controlID, 5,
                                             std::numeric_limits<int>::max()};
inline constexpr QkWord QK_CHILD_RESTRICTED_OP{"restrictedOp", &QkChildRecord::restrictedOp, 4,
                                               std::numeric_limits<int>::max(), QkShow::Hex};
inline constexpr QkWord QK_CHILD_EXTENSION_COUNT{"extensionCount", &QkChildRecord::extensionCount, 6, 6};

// The first version after the fixed form and the count of counted strings of each kind.
constexpr int QK_FIRST_VARIABLE_VERSION = 3;
constexpr int QK_HEADER_STRING_COUNT = 10;
constexpr int QK_OBJECT_STRING_COUNT = 7;

template <class Slot>
constexpr bool QkIsStored = !std::is_same_v<std::remove_cv_t<Slot>, QkNotStored>;

template <class Row>
constexpr bool QkIsEach = false;
template <class... Fields>
constexpr bool QkIsEach<QkEach<Fields...>> = true;

// Whether a slot of a row (a member pointer or a QkAt) lies in the form `Form`.
template <class Form, class Slot>
constexpr bool QkSlotIn = false;
template <class Form, class T>
constexpr bool QkSlotIn<Form, T Form::*> = true;
template <class Form, class T>
constexpr bool QkSlotIn<Form, QkAt<Form, T>> = true;

// The row's member in `Form`, or QkNotStored when the form does not hold the field.
template <class Form, class Row>
constexpr auto QkMemberIn(const Row& row)
{
    if constexpr (QkSlotIn<Form, decltype(row.memory)>)
        return row.memory;
    else if constexpr (QkSlotIn<Form, decltype(row.fixed)>)
        return row.fixed.member;
    else if constexpr (QkSlotIn<Form, decltype(row.variable)>)
        return row.variable.member;
    else
        return QkNotStored{};
}

// The row's offset (a text's place) in the file form `Form`; the form must hold it.
template <class Form, class Row>
constexpr int QkOffsetIn(const Row& row)
{
    if constexpr (QkSlotIn<Form, decltype(row.fixed)>)
        return row.fixed.offset;
    else
        return row.variable.offset;
}

// The versions that store a field: the fixed form is versions 2 and below, the variable
// form 3 and above.
template <class Row>
constexpr int QkFirstVersion(const Row& row)
{
    return QkIsStored<decltype(row.fixed)> ? std::numeric_limits<int>::min() : QK_FIRST_VARIABLE_VERSION;
}

template <class Row>
constexpr int QkLastVersion(const Row& row)
{
    return QkIsStored<decltype(row.variable)> ? std::numeric_limits<int>::max() : QK_FIRST_VARIABLE_VERSION - 1;
}

// Calls visit(row) for each row of a table, a QkEach group as one row.
template <class Table, class Visit>
constexpr void QkForEachRow(const Table& table, Visit&& visit)
{
    std::apply([&](const auto&... row) { (visit(row), ...); }, table);
}

// Calls visit(field) for each field of a table, the fields of a group one by one.
template <class Table, class Visit>
constexpr void QkForEachField(const Table& table, Visit&& visit)
{
    QkForEachRow(table, [&](const auto& row) {
        if constexpr (QkIsEach<std::decay_t<decltype(row)>>)
            QkForEachRow(row.fields, visit);
        else
            visit(row);
    });
}

// The operations of an object that take the fields of a record (apply lists) and give
// them (capture lists): one row per field, in the order the operations are called, with
// the steps of their own between them.

// Fields given to one operation, called as set(object, record.*member...): a signed
// field sign-extended, an unsigned one zero-extended, a text or a rectangle by address.
template <class Setter, class... Members>
struct QkApplied {
    std::tuple<Members...> members;
    Setter set;
    constexpr QkApplied(Members... fields, Setter setter) : members{fields...}, set{setter} {}
};

template <class Member, class Setter>
QkApplied(Member, Setter) -> QkApplied<Setter, Member>;
template <class First, class Second, class Setter>
QkApplied(First, Second, Setter) -> QkApplied<Setter, First, Second>;

// A word of the variable form given to an operation in the versions that carry it.
template <class Word, class Setter>
struct QkAppliedWord {
    Word word;
    Setter set;
};

template <class Word, class Setter>
QkAppliedWord(Word, Setter) -> QkAppliedWord<Word, Setter>;

// A step between the fields that applies no field: run(object, record).
template <class Run>
struct QkStep {
    Run run;
};

template <class Run>
QkStep(Run) -> QkStep<Run>;

// A field taken from one operation: record.*member = get(object), a number cut to the
// field's type, a rectangle copied (from the area an operation points at or returns). A
// text is fetched whole into one buffer that the texts of a list share, then cut at its
// field.
template <class Member, class Getter>
struct QkCaptured {
    Member member;
    Getter get;
};

template <class Member, class Getter>
QkCaptured(Member, Getter) -> QkCaptured<Member, Getter>;

template <class Row>
constexpr bool QkIsStep = false;
template <class Run>
constexpr bool QkIsStep<QkStep<Run>> = true;

template <class Row>
constexpr bool QkIsAppliedWord = false;
template <class Word, class Setter>
constexpr bool QkIsAppliedWord<QkAppliedWord<Word, Setter>> = true;

template <class T>
constexpr decltype(auto) QkArgument(T& value)
{
    if constexpr (std::is_same_v<T, RECT>)
        return &value;
    else
        return (value);
}

// Applies each row of `list` in order: fields from `record`, words from `words` when the
// version carries them, steps as they come.
template <class Object, class Record, class Words, class List>
void QkApplyRows(Object* object, Record& record, const Words& words, int version, const List& list)
{
    std::apply(
        [&](const auto&... row) {
            (
                [&](const auto& one) {
                    using Row = std::decay_t<decltype(one)>;
                    if constexpr (QkIsStep<Row>) {
                        one.run(object, record);
                    } else if constexpr (QkIsAppliedWord<Row>) {
                        if (QkCarries(one.word, version))
                            std::invoke(one.set, object, words.*one.word.member);
                    } else {
                        std::apply(
                            [&](auto... member) { std::invoke(one.set, object, QkArgument(record.*member)...); },
                            one.members);
                    }
                }(row),
                ...);
        },
        list);
}

// Fills `record` from each row of `list` in order; texts pass through one shared buffer
// of `TextSize` bytes, cut at their fields.
template <int TextSize, class Object, class Record, class List>
void QkCaptureRows(Object* object, Record& record, const List& list)
{
    char text[TextSize] = {};
    std::apply(
        [&](const auto&... row) {
            (
                [&](const auto& one) {
                    auto& field = record.*one.member;
                    using T = std::remove_reference_t<decltype(field)>;
                    if constexpr (std::is_array_v<T>) {
                        // A getter that reduces its text answers the part to store.
                        if constexpr (std::is_void_v<std::invoke_result_t<decltype(one.get), Object*, char*>>) {
                            std::invoke(one.get, object, text);
                            QuelmTextUtil::CopyBounded(field, QuelmTextUtil::View(text), sizeof field);
                        } else {
                            const std::string_view stored = std::invoke(one.get, object, text);
                            QuelmTextUtil::CopyBounded(field, stored, sizeof field);
                        }
                    } else if constexpr (std::is_same_v<T, RECT>) {
                        const auto area = std::invoke(one.get, object);
                        if constexpr (std::is_pointer_v<decltype(area)>)
                            field = *area;
                        else
                            field = area;
                    } else {
                        field = static_cast<T>(std::invoke(one.get, object));
                    }
                }(row),
                ...);
        },
        list);
}
