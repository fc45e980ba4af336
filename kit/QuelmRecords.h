// Layout file records: the header that describes a container and the child records
// that follow it, in the fixed form of versions 1 and 2 and the variable form of
// version 3 and later, with the in-memory records both are converted into.
//
// Every integer in a file is little-endian and every record is packed. The structs
// here are plain in-memory shapes; bytes are moved field by field at the offsets of
// the file form, never by copying a struct.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

constexpr int QK_CONTAINER_RECORD16_SIZE = 1391;
constexpr int QK_OBJECT_RECORD16_SIZE = 1935;
constexpr int QK_VARIABLE_CONTAINER_RECORD16_SIZE = 70;
constexpr int QK_VARIABLE_OBJECT_RECORD16_SIZE = 81;
constexpr int QK_EXTENSION_BLOCK_SIZE = 500;
// A length byte of 255 is followed by this many bytes.
constexpr int QK_LONG_STRING_MARK = 255;
constexpr int QK_LONG_STRING_SIZE = 1023;
// Inline child containers nest at most this deep in one stream.
constexpr int QK_LAYOUT_MAX_DEPTH = 32;

// String field sizes; a field holds at most its size less one characters.
constexpr int QK_HEADER_TITLE_SIZE = 146;
constexpr int QK_HEADER_STRING_SIZE = 145;
constexpr int QK_HEADER_FILTER_SIZE = 15;
constexpr int QK_OBJECT_TITLE_SIZE = 145;
constexpr int QK_OBJECT_FILE_SIZE = 145;
constexpr int QK_OBJECT_PARAMS_SIZE = 1024;
constexpr int QK_OBJECT_WORKDIR_SIZE = 145;
constexpr int QK_OBJECT_IMAGEFILE_SIZE = 145;
constexpr int QK_OBJECT_LINK_SIZE = 129;
constexpr int QK_OBJECT_SOUNDFILE_SIZE = 121;
constexpr int QK_HEADER_SEARCH_SPECS = 5;

// Class IDs with this bit are containers; an empty file string in such a child record
// means its header follows inline.
constexpr int QK_CLASS_CONTAINER_BIT = 0x20;

// The use-default-paths flags: the file, the image file stored relative to the kit's
// default paths. A child record's 0 loads as QK_PATHS_DEFAULT, as does every header.
constexpr int QK_PATHS_FILE_RELATIVE = 0x3;
constexpr int QK_PATHS_IMAGE_RELATIVE = 0xC;
constexpr int QK_PATHS_DEFAULT = 0x5;

// The rectangle of the file: left, top, right, bottom.
struct RECT16 {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

// Header of versions 1 and 2, 1391 bytes; strings are zero-terminated in their fields.
struct CONTAINERCTR_fstrUCT16 {
    int8_t version = 0;                                           // 0
    char title[QK_HEADER_TITLE_SIZE] = {};                        // 1
    char secondString[QK_HEADER_STRING_SIZE] = {};                // 147
    char thirdString[QK_HEADER_STRING_SIZE] = {};                 // 292
    char filter[QK_HEADER_FILTER_SIZE] = {};                      // 437
    char imageFile[QK_HEADER_STRING_SIZE] = {};                   // 452
    uint8_t windowType = 0;                                       // 597
    uint8_t mappedToDirectory = 0;                                // 598
    int8_t resourceID = 0;                                        // 599
    uint8_t viewType = 0;                                         // 600
    uint8_t showIcons = 0;                                        // 601
    uint8_t showText = 0;                                         // 602
    uint8_t sortType = 0;                                         // 603
    uint8_t borderStyle = 0;                                      // 604
    uint8_t sortAscending = 0;                                    // 605
    uint8_t reserved606 = 0;                                      // 606, not read
    uint8_t replaceOnOpening = 0;                                 // 607
    uint8_t reserved608 = 0;                                      // 608
    uint16_t reserved609 = 0;                                     // 609
    uint16_t reserved611 = 0;                                     // 611
    int16_t persistentChildCount = 0;                             // 613
    int16_t searchSpecCount = 0;                                  // 615
    char searchSpecs[QK_HEADER_SEARCH_SPECS][QK_HEADER_STRING_SIZE] = {};  // 617
    int8_t searchSpecKinds[QK_HEADER_SEARCH_SPECS] = {};          // 1342
    RECT16 imageArea;                                             // 1347
    uint8_t reserved1355[6] = {};                                 // 1355, not read
    int16_t containerClassFlags = 0;                              // 1361
    uint8_t reserved1363 = 0;                                     // 1363
    int16_t cellHeight = 0;                                       // 1364
    int16_t cellWidth = 0;                                        // 1366
    uint16_t reserved1368[6] = {};                                // 1368
    int8_t bottomMargin = 0;                                      // 1380
    int8_t rightMargin = 0;                                       // 1381
    uint8_t reserved1382[3] = {};                                 // 1382
    uint8_t backgroundColor = 0;                                  // 1385
    uint8_t font = 0;                                             // 1386
    uint8_t focusable = 0;                                        // 1387
    int8_t leftMargin = 0;                                        // 1388
    int8_t topMargin = 0;                                         // 1389
    uint8_t backgroundType = 0;                                   // 1390
};

// The in-memory header: the fields of the fixed header with the image area widened.
struct CONTAINERCTR_fstrUCT {
    int8_t version = 0;
    char title[QK_HEADER_TITLE_SIZE] = {};
    char secondString[QK_HEADER_STRING_SIZE] = {};
    char thirdString[QK_HEADER_STRING_SIZE] = {};
    char filter[QK_HEADER_FILTER_SIZE] = {};
    char imageFile[QK_HEADER_STRING_SIZE] = {};
    uint8_t windowType = 0;
    uint8_t mappedToDirectory = 0;
    int8_t resourceID = 0;
    uint8_t viewType = 0;
    uint8_t showIcons = 0;
    uint8_t showText = 0;
    uint8_t sortType = 0;
    uint8_t borderStyle = 0;
    uint8_t sortAscending = 0;
    uint8_t replaceOnOpening = 0;
    uint8_t reserved608 = 0;
    uint16_t reserved609 = 0;
    uint16_t reserved611 = 0;
    int16_t persistentChildCount = 0;
    int16_t searchSpecCount = 0;
    char searchSpecs[QK_HEADER_SEARCH_SPECS][QK_HEADER_STRING_SIZE] = {};
    int8_t searchSpecKinds[QK_HEADER_SEARCH_SPECS] = {};
    RECT imageArea = {0, 0, 0, 0};
    int16_t containerClassFlags = 0;
    uint8_t reserved1363 = 0;
    int16_t cellHeight = 0;
    int16_t cellWidth = 0;
    uint16_t reserved1368[6] = {};
    int8_t bottomMargin = 0;
    int8_t rightMargin = 0;
    uint8_t reserved1382[3] = {};
    uint8_t backgroundColor = 0;
    uint8_t font = 0;
    uint8_t focusable = 0;
    int8_t leftMargin = 0;
    int8_t topMargin = 0;
    uint8_t backgroundType = 0;
};

// Header of version 3 and later, 70 bytes, without strings.
struct VARIABLECONTAINERCTR_fstrUCT16 {
    int8_t version = 0;                     // 0
    uint8_t windowType = 0;                 // 1
    uint8_t mappedToDirectory = 0;          // 2
    int8_t resourceID = 0;                  // 3
    uint8_t viewType = 0;                   // 4
    uint8_t showIcons = 0;                  // 5
    uint8_t showText = 0;                   // 6
    uint8_t sortType = 0;                   // 7
    uint8_t borderStyle = 0;                // 8
    uint8_t sortAscending = 0;              // 9
    uint8_t reserved10 = 0;                 // 10, not read
    uint8_t replaceOnOpening = 0;           // 11
    uint8_t reserved12 = 0;                 // 12, not read
    uint8_t reserved1363 = 0;               // 13
    int8_t bottomMargin = 0;                // 14
    int8_t rightMargin = 0;                 // 15
    uint8_t reserved1382[3] = {};           // 16
    uint8_t backgroundColor = 0;            // 19
    uint8_t font = 0;                       // 20
    uint8_t focusable = 0;                  // 21
    int8_t leftMargin = 0;                  // 22
    int8_t topMargin = 0;                   // 23
    uint8_t backgroundType = 0;             // 24
    int8_t searchSpecKinds[QK_HEADER_SEARCH_SPECS] = {};  // 25
    uint16_t reserved609 = 0;               // 30
    uint16_t reserved611 = 0;               // 32
    int16_t persistentChildCount = 0;       // 34
    int16_t searchSpecCount = 0;            // 36
    int16_t cellHeight = 0;                 // 38
    int16_t cellWidth = 0;                  // 40
    uint16_t reserved1368[6] = {};          // 42
    RECT16 imageArea;                       // 54
    uint8_t reserved62[6] = {};             // 62, not read
    int16_t containerClassFlags = 0;        // 68
};

// Declared for the object's conversion operations; no file holds this form.
struct VARIABLECONTAINERCTR_fstrUCT {
    VARIABLECONTAINERCTR_fstrUCT16 fields;
};

// The ten header strings of version 3 and later.
struct VARIABLESTRINGSCONTAINERCTR_fstrUCT {
    char title[QK_HEADER_TITLE_SIZE] = {};
    char secondString[QK_HEADER_STRING_SIZE] = {};
    char thirdString[QK_HEADER_STRING_SIZE] = {};
    char filter[QK_HEADER_FILTER_SIZE] = {};
    char imageFile[QK_HEADER_STRING_SIZE] = {};
    char searchSpecs[QK_HEADER_SEARCH_SPECS][QK_HEADER_STRING_SIZE] = {};
};

// Child record of versions 1 and 2, 1935 bytes; strings are zero-terminated in their fields.
struct OBJECTCTR_fstrUCT16 {
    uint16_t reserved0 = 0;                                // 0, not read
    int16_t classID = 0;                                   // 2
    uint16_t controlID = 0;                                // 4
    int16_t groupID = 0;                                   // 6
    int16_t responderMessage = 0;                          // 8
    int32_t responderParam1 = 0;                           // 10
    int32_t responderParam2 = 0;                           // 14
    RECT16 desiredImageArea;                               // 18
    char objectLink[QK_OBJECT_LINK_SIZE] = {};             // 26
    char soundFile[QK_OBJECT_SOUNDFILE_SIZE] = {};         // 155
    RECT16 desiredTitleArea;                               // 276
    uint8_t reserved284 = 0;                               // 284
    int16_t state = 0;                                     // 285
    int16_t style = 0;                                     // 287
    uint16_t responderControlID = 0;                       // 289
    uint8_t reserved291 = 0;                               // 291
    char title[QK_OBJECT_TITLE_SIZE] = {};                 // 292
    char file[QK_OBJECT_FILE_SIZE] = {};                   // 437
    char params[QK_OBJECT_PARAMS_SIZE] = {};               // 582
    char workingDirectory[QK_OBJECT_WORKDIR_SIZE] = {};    // 1606
    char imageFile[QK_OBJECT_IMAGEFILE_SIZE] = {};         // 1751
    int16_t iconIndex = 0;                                 // 1896
    RECT16 imageArea;                                      // 1898
    RECT16 titleArea;                                      // 1906
    RECT16 reservedRect;                                   // 1914
    int16_t groupOrder = 0;                                // 1922
    int16_t useDefaultPaths = 0;                           // 1924
    uint16_t resourceID = 0;                               // 1926
    uint16_t titleAlignment = 0;                           // 1928
    uint8_t fieldSpecifier = 0;                            // 1930
    uint8_t geometryHint = 0;                              // 1931
    uint8_t reserved1932 = 0;                              // 1932
    int8_t openMethod = 0;                                 // 1933
    int8_t positionMethod = 0;                             // 1934
};

// The in-memory child record: the fields of the fixed record with the rectangles widened.
struct OBJECTCTR_fstrUCT {
    uint16_t reserved0 = 0;
    int16_t classID = 0;
    uint16_t controlID = 0;
    int16_t groupID = 0;
    int16_t responderMessage = 0;
    int32_t responderParam1 = 0;
    int32_t responderParam2 = 0;
    RECT desiredImageArea = {0, 0, 0, 0};
    char objectLink[QK_OBJECT_LINK_SIZE] = {};
    char soundFile[QK_OBJECT_SOUNDFILE_SIZE] = {};
    RECT desiredTitleArea = {0, 0, 0, 0};
    uint8_t reserved284 = 0;
    int16_t state = 0;
    int16_t style = 0;
    uint16_t responderControlID = 0;
    uint8_t reserved291 = 0;
    char title[QK_OBJECT_TITLE_SIZE] = {};
    char file[QK_OBJECT_FILE_SIZE] = {};
    char params[QK_OBJECT_PARAMS_SIZE] = {};
    char workingDirectory[QK_OBJECT_WORKDIR_SIZE] = {};
    char imageFile[QK_OBJECT_IMAGEFILE_SIZE] = {};
    int16_t iconIndex = 0;
    RECT imageArea = {0, 0, 0, 0};
    RECT titleArea = {0, 0, 0, 0};
    RECT reservedRect = {0, 0, 0, 0};
    int16_t groupOrder = 0;
    int16_t useDefaultPaths = 0;
    uint16_t resourceID = 0;
    uint16_t titleAlignment = 0;
    uint8_t fieldSpecifier = 0;
    uint8_t geometryHint = 0;
    uint8_t reserved1932 = 0;
    int8_t openMethod = 0;
    int8_t positionMethod = 0;
};

// Child record of version 3 and later, 81 bytes, without strings.
struct VARIABLEOBJECTCTR_fstrUCT16 {
    int16_t classID = 0;                 // 0
    uint16_t reserved2 = 0;              // 2, not read
    uint16_t controlID = 0;              // 4
    int16_t groupID = 0;                 // 6
    int16_t responderMessage = 0;        // 8
    int16_t state = 0;                   // 10
    int16_t style = 0;                   // 12
    uint16_t responderControlID = 0;     // 14
    int16_t iconIndex = 0;               // 16
    int16_t groupOrder = 0;              // 18
    int16_t useDefaultPaths = 0;         // 20
    uint16_t resourceID = 0;             // 22
    uint16_t titleAlignment = 0;         // 24
    uint8_t fieldSpecifier = 0;          // 26
    uint8_t geometryHint = 0;            // 27
    int32_t responderParam1 = 0;         // 28
    int32_t responderParam2 = 0;         // 32
    RECT16 desiredImageArea;             // 36
    RECT16 desiredTitleArea;             // 44
    RECT16 imageArea;                    // 52
    RECT16 titleArea;                    // 60
    RECT16 reservedRect;                 // 68
    uint8_t reserved284 = 0;             // 76
    uint8_t reserved291 = 0;             // 77
    uint8_t reserved1932 = 0;            // 78
    int8_t openMethod = 0;               // 79
    int8_t positionMethod = 0;           // 80
};

// Declared for the object's conversion operations; no file holds this form.
struct VARIABLEOBJECTCTR_fstrUCT {
    VARIABLEOBJECTCTR_fstrUCT16 fields;
};

// The seven object strings of version 3 and later, in their file order.
struct VARIABLESTRINGSOBJECTCTR_fstrUCT {
    char title[QK_OBJECT_TITLE_SIZE] = {};
    char file[QK_OBJECT_FILE_SIZE] = {};
    char params[QK_OBJECT_PARAMS_SIZE] = {};
    char workingDirectory[QK_OBJECT_WORKDIR_SIZE] = {};
    char imageFile[QK_OBJECT_IMAGEFILE_SIZE] = {};
    char objectLink[QK_OBJECT_LINK_SIZE] = {};
    char soundFile[QK_OBJECT_SOUNDFILE_SIZE] = {};
};

// Byte forms of the fixed parts. The byte arrays hold exactly the record size.
QK_EXPORT void QkDecodeContainerRecord16(const BYTE* bytes, CONTAINERCTR_fstrUCT16* record);
QK_EXPORT void QkEncodeContainerRecord16(const CONTAINERCTR_fstrUCT16* record, BYTE* bytes);
QK_EXPORT void QkDecodeObjectRecord16(const BYTE* bytes, OBJECTCTR_fstrUCT16* record);
QK_EXPORT void QkEncodeObjectRecord16(const OBJECTCTR_fstrUCT16* record, BYTE* bytes);
QK_EXPORT void QkDecodeVariableContainerRecord16(const BYTE* bytes, VARIABLECONTAINERCTR_fstrUCT16* record);
QK_EXPORT void QkEncodeVariableContainerRecord16(const VARIABLECONTAINERCTR_fstrUCT16* record, BYTE* bytes);
QK_EXPORT void QkDecodeVariableObjectRecord16(const BYTE* bytes, VARIABLEOBJECTCTR_fstrUCT16* record);
QK_EXPORT void QkEncodeVariableObjectRecord16(const VARIABLEOBJECTCTR_fstrUCT16* record, BYTE* bytes);

// Conversions into the in-memory records; each clears the target first.
QK_EXPORT void QkConvertContainerRecord16To32(const CONTAINERCTR_fstrUCT16* from, CONTAINERCTR_fstrUCT* to);
QK_EXPORT void QkConvertObjectRecord16To32(const OBJECTCTR_fstrUCT16* from, OBJECTCTR_fstrUCT* to);
QK_EXPORT void QkConvertVariableContainerRecord(const VARIABLECONTAINERCTR_fstrUCT16* from,
                                                const VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings,
                                                CONTAINERCTR_fstrUCT* to);
QK_EXPORT void QkConvertVariableObjectRecord(const VARIABLEOBJECTCTR_fstrUCT16* from,
                                             const VARIABLESTRINGSOBJECTCTR_fstrUCT* strings, OBJECTCTR_fstrUCT* to);
// And back, for writers: coordinates keep their low 16 bits.
QK_EXPORT void QkNarrowContainerRecord(const CONTAINERCTR_fstrUCT* from, CONTAINERCTR_fstrUCT16* to);
QK_EXPORT void QkNarrowObjectRecord(const OBJECTCTR_fstrUCT* from, OBJECTCTR_fstrUCT16* to);
QK_EXPORT void QkSplitContainerRecord(const CONTAINERCTR_fstrUCT* from, VARIABLECONTAINERCTR_fstrUCT16* to,
                                      VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings);
QK_EXPORT void QkSplitObjectRecord(const OBJECTCTR_fstrUCT* from, VARIABLEOBJECTCTR_fstrUCT16* to,
                                   VARIABLESTRINGSOBJECTCTR_fstrUCT* strings);

// Counted strings. Readers consume every byte a length byte announces, keep at most a
// field's size less one characters and always terminate; 0, or -1 when the data ends
// early. Writers: 0, or -1 when the stream takes fewer bytes than given.
QK_EXPORT int QkReadObjectStrings(QuelmStream* stream, VARIABLESTRINGSOBJECTCTR_fstrUCT* strings);
QK_EXPORT int QkWriteObjectStrings(QuelmStream* stream, const VARIABLESTRINGSOBJECTCTR_fstrUCT* strings);
QK_EXPORT int QkReadHeaderStrings(QuelmStream* stream, VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings);
QK_EXPORT int QkWriteHeaderStrings(QuelmStream* stream, const VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings);

// Fixed reads of versions 1 and 2: the bytes read (0 when none), the record converted
// even after a short read. Only the full size is a record.
QK_EXPORT int QkReadContainerRecord16(QuelmStream* stream, CONTAINERCTR_fstrUCT* record);
QK_EXPORT int QkReadObjectRecord16(QuelmStream* stream, OBJECTCTR_fstrUCT* record);

// Exact reads and writes: true only when every byte moved.
QK_EXPORT bool QkReadExactly(QuelmStream* stream, void* buffer, int count);
QK_EXPORT bool QkWriteExactly(QuelmStream* stream, const void* data, int count);

// A whole header or child record in the form its version selects.
struct QkHeaderRecord {
    CONTAINERCTR_fstrUCT record;
    uint16_t controlID = 0;  // versions 5 and later
};

struct QkChildRecord {
    OBJECTCTR_fstrUCT record;
    int16_t restrictedOp = 0;     // versions 4 and later
    int16_t extensionCount = 0;   // version 6; a count above 0 carries a 500-byte block
};

// 0, or -1 for a short or malformed record. The header's version is its first byte.
QK_EXPORT int QkReadHeaderRecord(QuelmStream* stream, QkHeaderRecord* header);
QK_EXPORT int QkReadChildRecord(QuelmStream* stream, int version, QkChildRecord* child);
// 0, or -1 when the stream takes fewer bytes than given. A version 6 child with an
// extension count above 0 gets a block of zeros.
QK_EXPORT int QkWriteHeaderRecord(QuelmStream* stream, const QkHeaderRecord* header);
QK_EXPORT int QkWriteChildRecord(QuelmStream* stream, int version, const QkChildRecord* child);

// A layout as a tree: a header and its child records. A child container whose file
// string is empty carries its inline header; that header's own children follow inline
// only when the child's class ID is the class ID of the container being filled.
struct QkLayout;

struct QkLayoutChild {
    QkChildRecord child;
    std::unique_ptr<QkLayout> inlineContainer;
};

struct QkLayout {
    QkHeaderRecord header;
    // Read when the children are inline; a layout whose children are not inline keeps
    // its header's count and no children.
    bool childrenInline = true;
    std::vector<QkLayoutChild> children;
};

// True when the child record is followed by an inline header.
QK_EXPORT bool QkChildHasInlineHeader(const OBJECTCTR_fstrUCT* record);

// Reads a header and, through every inline container, the child records of a layout
// loaded into a container of class `classID`. 0, or -1 for data that ends early, a
// count that claims more records than follow, or containers nested deeper than
// QK_LAYOUT_MAX_DEPTH.
QK_EXPORT int QkReadLayout(QuelmStream* stream, int classID, QkLayout* layout);
// Writes the layout back; persistent child counts are written as the headers hold
// them. 0, or -1 when a write falls short or the tree is deeper than allowed.
QK_EXPORT int QkWriteLayout(QuelmStream* stream, int classID, const QkLayout* layout);
