// What the user pointer of a renderer shape stands for. A shape's pointer is set by its
// Quelm3DShape, then by the object that owns it; a pick must know which it holds before
// it follows it, so every pointer handed to the renderer is one of these tags.
#pragma once

#include <cstdint>

#include "kit/QkExport.h"

class Quelm3DObject;
class Quelm3DShape;
class Quelm3DContainer;

enum class Quelm3DDataKind : uint32_t {
    Object = 1,
    Shape = 2,
    Container = 3,
};

struct Quelm3DDataTag {
    static constexpr uint32_t kMagic = 0x51334454;  // "Q3DT"
    uint32_t magic = kMagic;
    Quelm3DDataKind kind;
    void* owner;

    Quelm3DDataTag(Quelm3DDataKind k, void* o) : kind(k), owner(o) {}
    // A tag that outlives its owner's destructor reads as no tag.
    ~Quelm3DDataTag() { magic = 0; owner = nullptr; }
    Quelm3DDataTag(const Quelm3DDataTag&) = delete;
    Quelm3DDataTag& operator=(const Quelm3DDataTag&) = delete;
};

// The object, shape or container a shape's user pointer names; null when the pointer
// is null, is no tag, or names something of another kind.
QK_EXPORT Quelm3DObject* Quelm3DObjectFromShapeData(void* data);
QK_EXPORT Quelm3DShape* Quelm3DShapeFromShapeData(void* data);
QK_EXPORT Quelm3DContainer* Quelm3DContainerFromShapeData(void* data);
