/*
 * Turns a renderer shape's untyped user pointer back into a typed owner: the three public lookups
 * share one check of the tag's magic number and kind, and give null when either fails to match.
 */
#include "world3d/Quelm3DShapeData.h"

namespace {

void* OwnerOfKind(void* data, Quelm3DDataKind kind)
{
    auto* tag = static_cast<Quelm3DDataTag*>(data);
    if (!tag || tag->magic != Quelm3DDataTag::kMagic || tag->kind != kind)
        return nullptr;
    return tag->owner;
}

}  // namespace

Quelm3DObject* Quelm3DObjectFromShapeData(void* data)
{
    return static_cast<Quelm3DObject*>(OwnerOfKind(data, Quelm3DDataKind::Object));
}

Quelm3DShape* Quelm3DShapeFromShapeData(void* data)
{
    return static_cast<Quelm3DShape*>(OwnerOfKind(data, Quelm3DDataKind::Shape));
}

Quelm3DContainer* Quelm3DContainerFromShapeData(void* data)
{
    return static_cast<Quelm3DContainer*>(OwnerOfKind(data, Quelm3DDataKind::Container));
}
