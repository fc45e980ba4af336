// Shape nodes: each makes one 3D object in the build's container and hands it the
// node's geometry with the attribute record built from the state.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmVocabulary.h"
#include "vrml/QvAnnotationText.h"
#include "vrml/QvAsciiText.h"
#include "vrml/QvBinding.h"
#include "vrml/QvCone.h"
#include "vrml/QvCoordinate3.h"
#include "vrml/QvCube.h"
#include "vrml/QvCylinder.h"
#include "vrml/QvElevationGrid.h"
#include "vrml/QvFontStyle.h"
#include "vrml/QvIndexedShape.h"
#include "vrml/QvNormal.h"
#include "vrml/QvPointSet.h"
#include "vrml/QvSphere.h"
#include "vrml/QvSprite.h"
#include "vrml/QvTextureCoordinate2.h"
#include "vrml/QvTraversal.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QvBuildAttributes.h"
#include "world3d/QvBuildHandlers.h"
#include "world3d/QvBuildState.h"

namespace {

// These numbers reach InstantiateObjectEx as its first argument, by way of NewObject and
// NewShapeObject. Face, strip, line and point sets share kKindIndexed; what tells them apart is
// the primitive's kind and the SetShape call made afterwards.
constexpr int kKindText = 1;
constexpr int kKindCube = 3;
constexpr int kKindCylinder = 4;
constexpr int kKindSphere = 5;
constexpr int kKindCone = 6;
constexpr int kKindIndexed = 7;
constexpr int kKindGrid = 8;

// The newest element on a property stack is the one in force. The dynamic_cast makes an element
// that holds a node of another type count as none, so callers need a single null test for "nothing
// set".
template <typename T> T* TopNode(QvBuildState* state, int stack)
{
    QvBuildElement* element = state->top(stack);
    return element ? dynamic_cast<T*>(element->data) : nullptr;
}

// Gives an empty string rather than null for a node without a name, so NewObject can look at the
// first character straight away.
const char* DefName(QvNode* node)
{
    QvAtom name = node->getName();
    return name.entry() ? name.getString() : "";
}

// The fields count with signed numbers and the records with unsigned ones. A negative count would
// convert to a huge one, so it becomes 0: Count(-1) is 0 and Count(12) is 12.
uint32_t Count(int num) { return num > 0 ? static_cast<uint32_t>(num) : 0; }

// The common start of a shape node: false when the build has stopped.
bool Begin(QvBuildState* state)
{
    if (!QvBuildVisit(state))
        return false;
    TraverseProgressStep(state);
    TraversePumpMessages(state);
    // Dispatching messages can destroy the window, and TraversePumpMessages then stops the state,
    // which clears the container. Testing the container last catches this, so a handler that got
    // true may use state->container directly.
    return state->container != nullptr;
}

// A new object of the kind in the build's container, titled with the node's name.
Quelm3DObject* NewObject(int kind, QvNode* node, QvBuildState* state)
{
    // NewShapeObject gives null once the shape limit is passed, and the cast gives null for an
    // object of another class. Callers have to test the result before they build attributes for
    // it.
    auto* object = dynamic_cast<Quelm3DObject*>(NewShapeObject(kind, state->container, state));
    if (object) {
        // This title can still change: under an anchor with a URL and a description, Finish
        // replaces it through ApplyAnchorToObject.
        if (const char* name = DefName(node); name[0])
            object->SetTitle(const_cast<char*>(name));
    }
    return object;
}

// The common end: what it built charged to the budget, anchor, shown, counted.
void Finish(Quelm3DObject* object, QvBuildState* state)
{
    // The geometry must be set before this call, since the charge measures the renderer nodes that
    // exist by then. If it passes a limit the build stops, but the object already made still gets
    // its anchor and is shown; TraverseRedrawTick then finds no container and draws nothing.
    ChargeShapeObject(state, object);
    ApplyAnchorToObject(object, CurrentAnchorURL(state), CurrentAnchorDescription(state));
    object->Show(5, 1);
    TraverseRedrawTick(state);
}

// Cubes and point sets take one material list entry of -1 under a binding.
void SingleMaterialIndex(_Quelm3dState* record)
{
    // Static because the record keeps the pointer after this function returns, up to the SetShape
    // call that receives it.
    static const int32_t kNone[1] = {-1};
    // The callers start from a zeroed record, so this bit can come only from BuildShapeAttributes.
    // The function therefore has to run after that call and before the SetShape call.
    if (record->flags & QUELM3D_STATE_MATERIALBINDING) {
        record->materialIndexCount = 0;
        record->materialIndices = kNone;
    } else {
        record->materialBinding = 0;
    }
}

// Under a binding the record points into the node's own index array, with no copy made here, so
// the node must stay unchanged until the SetShape call. Like SingleMaterialIndex, this depends on
// the flag that BuildShapeAttributes leaves behind.
void NodeMaterialIndices(_Quelm3dState* record, QvIndexedShape* shape)
{
    if (record->flags & QUELM3D_STATE_MATERIALBINDING) {
        record->materialIndexCount = Count(shape->materialIndex.num);
        record->materialIndices = shape->materialIndex.values;
    } else {
        record->materialBinding = 0;
    }
}

// The order here is the one the other solids follow: Begin, the object, the attributes into a
// zeroed record, the geometry, Finish. BuildShapeAttributes takes the object, so it cannot come
// earlier, and the record has to be complete when the SetShape call gets it.
void Cube(QvNode* node, QvBuildState* state)
{
    if (!Begin(state))
        return;
    auto* cube = static_cast<QvCube*>(node);
    Quelm3DObject* object = NewObject(kKindCube, node, state);
    if (!object)
        return;
    _Quelm3dState record{};
    BuildShapeAttributes(state, object, nullptr, &record);
    SingleMaterialIndex(&record);
    object->SetShapeCube(cube->width.value, cube->height.value, cube->depth.value, &record);
    Finish(object, state);
}

// One part alone, all of them, or the set of the parts whose bits are set.
int ConeParts(int parts)
{
    // With two bits kept there are four values, so the default is reached only by 0 and stands for
    // a set with no part in it. Higher bits are dropped: 7 becomes 3 and means the whole cone.
    switch (parts & 3) {
    case 1: return Quelm3dPartSides;
    case 2: return Quelm3dPartBottom;
    case 3: return Quelm3dPartAll;
    default: return Quelm3dPartSet;
    }
}

// Bit 1 is the sides, 2 the top and 4 the bottom. A single part and the full set have codes of
// their own; a pair travels as bits beside Quelm3dPartSet, so 3 gives Quelm3dPartSet | 3, the
// sides and the top.
int CylinderParts(int parts)
{
    switch (parts & 7) {
    case 1: return Quelm3dPartSides;
    case 2: return Quelm3dPartTop;
    case 4: return Quelm3dPartBottom;
    case 7: return Quelm3dPartAll;
    default: return Quelm3dPartSet | (parts & 7);
    }
}

// Takes the steps of Cube but leaves the material binding as BuildShapeAttributes set it. Cylinder
// and Sphere do the same.
void Cone(QvNode* node, QvBuildState* state)
{
    if (!Begin(state))
        return;
    auto* cone = static_cast<QvCone*>(node);
    Quelm3DObject* object = NewObject(kKindCone, node, state);
    if (!object)
        return;
    _Quelm3dState record{};
    BuildShapeAttributes(state, object, nullptr, &record);
    object->SetShapeCone(ConeParts(cone->parts.value), cone->bottomRadius.value, cone->height.value, &record);
    Finish(object, state);
}

void Cylinder(QvNode* node, QvBuildState* state)
{
    if (!Begin(state))
        return;
    auto* cylinder = static_cast<QvCylinder*>(node);
    Quelm3DObject* object = NewObject(kKindCylinder, node, state);
    if (!object)
        return;
    _Quelm3dState record{};
    BuildShapeAttributes(state, object, nullptr, &record);
    object->SetShapeCylinder(CylinderParts(cylinder->parts.value), cylinder->radius.value, cylinder->height.value,
                             &record);
    Finish(object, state);
}

void Sphere(QvNode* node, QvBuildState* state)
{
    if (!Begin(state))
        return;
    Quelm3DObject* object = NewObject(kKindSphere, node, state);
    if (!object)
        return;
    _Quelm3dState record{};
    BuildShapeAttributes(state, object, nullptr, &record);
    object->SetShapeSphere(static_cast<QvSphere*>(node)->radius.value, &record);
    Finish(object, state);
}

// Texture coordinates and normals in force, with their record bits.
void TakeTextureAndNormals(QvBuildState* state, uint32_t& texCount, float*& texCoords, uint32_t& normalCount,
                           float*& normals, uint32_t& flags)
{
    // Cleared first so that a missing node leaves a count of 0, a null pointer and no flag bit,
    // whatever the caller passed in.
    texCount = normalCount = 0;
    texCoords = normals = nullptr;
    flags = 0;
    if (auto* coords = TopNode<QvTextureCoordinate2>(state, QvStackTextureCoordinate2)) {
        texCount = Count(coords->point.num);
        texCoords = coords->point.values;
        // The bit follows the presence of the node, not its length: a texture coordinate node
        // without points still sets it, with a count of 0. Normals work the same way.
        flags |= QUELM3D_STATE_TEXTURECOORDINATES;
    }
    if (auto* normal = TopNode<QvNormal>(state, QvStackNormal)) {
        normalCount = Count(normal->vector.num);
        normals = normal->vector.values;
        flags |= QUELM3D_STATE_NORMALS;
    }
}

// With no binding node in force the records get 0, the same value a zeroed record holds.
int NormalBinding(QvBuildState* state)
{
    auto* binding = TopNode<QvBinding>(state, QvStackNormalBinding);
    return binding ? binding->value.value : 0;
}

// The points and the point indices of an indexed shape, of the given kind.
_Quelm3dShapeIndexedPrimitive IndexedPrimitive(int kind, QvCoordinate3* coordinates, QvIndexedShape* shape)
{
    // Fields not filled here stay zero. IndexedLineSet relies on this, as it hands over neither
    // normals nor texture coordinates. The pointers lead into the nodes' arrays, so both nodes
    // must outlive the use of the primitive.
    _Quelm3dShapeIndexedPrimitive primitive{};
    primitive.kind = kind;
    primitive.coordinateCount = Count(coordinates->point.num);
    primitive.coordinates = coordinates->point.values;
    primitive.coordinateIndexCount = Count(shape->coordIndex.num);
    primitive.coordinateIndices = shape->coordIndex.values;
    return primitive;
}

// The points are looked up before the object is made, so a set with no coordinate node in force
// creates nothing and takes nothing from the shape limit.
void IndexedSet(QvNode* node, QvBuildState* state, int kind)
{
    if (!Begin(state))
        return;
    auto* coordinates = TopNode<QvCoordinate3>(state, QvStackCoordinate3);
    if (!coordinates)
        return;
    auto* shape = static_cast<QvIndexedShape*>(node);
    _Quelm3dShapeIndexedPrimitive primitive = IndexedPrimitive(kind, coordinates, shape);
    primitive.normalIndexCount = Count(shape->normalIndex.num);
    primitive.normalIndices = shape->normalIndex.values;
    primitive.textureCoordinateIndexCount = Count(shape->textureCoordIndex.num);
    primitive.textureCoordinateIndices = shape->textureCoordIndex.values;
    uint32_t flags = 0;
    TakeTextureAndNormals(state, primitive.textureCoordinateCount, primitive.textureCoordinates,
                          primitive.normalCount, primitive.normals, flags);
    primitive.normalBinding = NormalBinding(state);
    // A texture index list with more than one entry is taken as one index per corner; a list of 0
    // or 1 entries leaves the mode at 0. Strip sets keep the zero from the primitive's
    // initialization.
    if (kind == QUELM3D_INDEXED_FACES)
        primitive.textureCoordinateIndexMode = shape->textureCoordIndex.num > 1 ? QUELM3D_TEXCOORD_INDEX_PER_CORNER : 0;

    Quelm3DObject* object = NewObject(kKindIndexed, node, state);
    if (!object)
        return;
    _Quelm3dState record{};
    // The bits go in before BuildShapeAttributes. Assigning them afterwards would wipe out what
    // that call adds, including the material binding bit that NodeMaterialIndices tests next.
    record.flags = flags;
    BuildShapeAttributes(state, object, nullptr, &record);
    NodeMaterialIndices(&record, shape);
    object->SetShapeIndexedPrimitive(&primitive, &record);
    Finish(object, state);
}

// A handler receives just a node and the state, so these two wrappers supply the primitive kind
// that IndexedSet needs.
void IndexedFaceSet(QvNode* node, QvBuildState* state) { IndexedSet(node, state, QUELM3D_INDEXED_FACES); }
void IndexedTriangleStripSet(QvNode* node, QvBuildState* state) { IndexedSet(node, state, QUELM3D_INDEXED_STRIPS); }

// Differs from IndexedSet in that normals and texture coordinates in force are not looked up, so
// lines carry neither arrays nor flag bits for them.
void IndexedLineSet(QvNode* node, QvBuildState* state)
{
    if (!Begin(state))
        return;
    auto* coordinates = TopNode<QvCoordinate3>(state, QvStackCoordinate3);
    if (!coordinates)
        return;
    auto* shape = static_cast<QvIndexedShape*>(node);
    _Quelm3dShapeIndexedPrimitive primitive = IndexedPrimitive(QUELM3D_INDEXED_LINES, coordinates, shape);
    Quelm3DObject* object = NewObject(kKindIndexed, node, state);
    if (!object)
        return;
    _Quelm3dState record{};
    BuildShapeAttributes(state, object, nullptr, &record);
    NodeMaterialIndices(&record, shape);
    object->SetShapeIndexedLineSet(&primitive, &record);
    Finish(object, state);
}

void PointSet(QvNode* node, QvBuildState* state)
{
    if (!Begin(state))
        return;
    auto* coordinates = TopNode<QvCoordinate3>(state, QvStackCoordinate3);
    if (!coordinates)
        return;
    auto* points = static_cast<QvPointSet*>(node);
    const int n = coordinates->point.num;
    const int s = points->startIndex.value;
    _Quelm3dShapeIndexedPrimitive primitive{};
    primitive.kind = QUELM3D_INDEXED_POINTS;
    // A start before the first point or past the last gives no points.
    if (s >= 0 && s < n && coordinates->point.values) {
        // With 10 points and a start of 4, 6 are available. A numPoints of -1 takes all 6, 8 is
        // cut to 6, and 2 takes 2. The first coordinate is then 4 * 3 = 12 floats into the array.
        const int available = n - s;
        const int wanted = points->numPoints.value;
        primitive.coordinateCount = Count(wanted < 0 ? available : std::min(available, wanted));
        primitive.coordinates = coordinates->point.values + static_cast<size_t>(s) * 3;
    }
    // The object is made even when the range is empty; it then gets a primitive with a null
    // pointer and a count of 0.
    Quelm3DObject* object = NewObject(kKindIndexed, node, state);
    if (!object)
        return;
    _Quelm3dState record{};
    BuildShapeAttributes(state, object, nullptr, &record);
    SingleMaterialIndex(&record);
    object->SetShapePointSet(&primitive, &record);
    Finish(object, state);
}

// The heights come from the node itself, so no coordinate node is needed. Here "record" is the
// geometry and "attributes" the state record, unlike in the other handlers, where "record" is the
// state.
void ElevationGrid(QvNode* node, QvBuildState* state)
{
    if (!Begin(state))
        return;
    auto* grid = static_cast<QvElevationGrid*>(node);
    _Quelm3dShapeElevationGrid record{};
    record.verticesPerColumn = grid->verticesPerColumn.value;
    record.verticesPerRow = grid->verticesPerRow.value;
    record.stepX = grid->gridStep.value[0];
    record.stepZ = grid->gridStep.value[1];
    record.heights = grid->height.values;
    record.heightCount = Count(grid->height.num);
    uint32_t flags = 0;
    TakeTextureAndNormals(state, record.textureCoordinateCount, record.textureCoordinates, record.normalCount,
                          record.normals, flags);
    record.reserved = 0;
    record.normalBinding = NormalBinding(state);
    Quelm3DObject* object = NewObject(kKindGrid, node, state);
    if (!object)
        return;
    _Quelm3dState attributes{};
    attributes.flags = flags;
    BuildShapeAttributes(state, object, nullptr, &attributes);
    // Cleared whether or not the binding flag is set, because no material index list is handed
    // over for a grid. It has to follow BuildShapeAttributes, which is given the same record to
    // fill.
    attributes.materialBinding = 0;
    object->SetShapeElevationGrid(&record, &attributes);
    Finish(object, state);
}

// The lines joined with line feeds in one block that always holds its terminator.
std::vector<char> JoinedText(const QvMFString& lines)
{
    size_t size = 0;
    for (int i = 0; i < lines.num; ++i)
        size += static_cast<size_t>(lines.values[i].getLength()) + 1;
    // One extra byte a line covers the line feeds between lines and the final terminator. "ab" and
    // "c" need 3 + 2 = 5 bytes: a, b, line feed, c, zero. With no lines the size is raised to 1,
    // so the block is still a valid empty string.
    std::vector<char> block(std::max<size_t>(size, 1), '\0');
    size_t at = 0;
    for (int i = 0; i < lines.num; ++i) {
        if (i > 0)
            block[at++] = '\n';
        const int length = lines.values[i].getLength();
        // Copies by length, without the line's terminator; the closing zero is one the block was
        // filled with.
        std::memcpy(block.data() + at, lines.values[i].getString(), static_cast<size_t>(length));
        at += static_cast<size_t>(length);
    }
    return block;
}

// text.text points into block and the widths into the node. The caller owns block for that reason
// and must keep it alive, unresized, until it has finished with the text record.
void FillText(_Quelm3dShapeText& text, QvTextShape* shape, QvBuildState* state, std::vector<char>& block)
{
    block = JoinedText(shape->string);
    text.text = block.data();
    text.lineCount = shape->string.num;
    text.widths = shape->width.values;
    text.widthCount = shape->width.num;
    text.spacing = shape->spacing.value;
    const int justification = shape->justification.value;
    // Just 1 and 2 pass through; another value, such as 3 or -1, falls back to 0.
    text.justification = justification == 1 || justification == 2 ? justification : 0;
    if (auto* font = TopNode<QvFontStyle>(state, QvStackFontStyle)) {
        text.size = font->size.value;
        text.family = font->family.value;
        text.style = font->style.value;
    } else {
        text.size = 10.0f;
        text.family = 1;
        text.style = 0;
    }
}

// The glyphs a text is drawn with: one a character that has a glyph model.
int64_t Glyphs(const QvMFString& lines)
{
    int64_t glyphs = 0;
    for (int i = 0; i < lines.num; ++i) {
        const char* line = lines.values[i].getString();
        for (int k = 0; k < lines.values[i].getLength(); ++k) {
            // The high bit is dropped before the test, so 0xC1 becomes 0x41 and counts like the
            // letter A. Blanks and control codes lie below 33 and count nothing: "A b" gives 2.
            const int code = static_cast<unsigned char>(line[k]) & 0x7F;
            glyphs += code >= 33 && code <= 132;
        }
    }
    return glyphs;
}

void AsciiText(QvNode* node, QvBuildState* state)
{
    // The glyphs are counted from the strings before an object exists, so a text that passes the
    // limit ends the build without leaving a half-made object.
    if (!Begin(state) || !state->countGlyphs(Glyphs(static_cast<QvTextShape*>(node)->string)))
        return;
    Quelm3DObject* object = NewObject(kKindText, node, state);
    if (!object)
        return;
    _Quelm3dShapeText text{};
    std::vector<char> block;
    FillText(text, static_cast<QvTextShape*>(node), state, block);
    BuildShapeAttributes(state, object, nullptr, &text.state);
    // Read from what BuildShapeAttributes has just put in the embedded state, so it must stay
    // after that call. The alignment value counts only when its flag bit is set too.
    text.faceViewer = (text.state.flags & QUELM3D_STATE_AXISALIGNMENT) && text.state.axisAlignment == Quelm3dAlignAll;
    object->SetShapeText(&text);
    Finish(object, state);
}

// Builds its text as AsciiText does, but turned to the viewer from the start. It then adds an
// entry to a view's annotation list that carries the label and names the text object as its
// responder.
void AnnotationText(QvNode* node, QvBuildState* state)
{
    if (!Begin(state) || !state->countGlyphs(Glyphs(static_cast<QvTextShape*>(node)->string)))
        return;
    Quelm3DContainer* container = state->container;
    Quelm3DObject* object = NewObject(kKindText, node, state);
    if (!object)
        return;
    _Quelm3dShapeText text{};
    std::vector<char> block;
    FillText(text, static_cast<QvTextShape*>(node), state, block);
    text.faceViewer = 1;
    // Set before BuildShapeAttributes, so the attributes are built on a record that already asks
    // for viewer alignment.
    text.state.flags = QUELM3D_STATE_AXISALIGNMENT;
    text.state.axisAlignment = Quelm3dAlignAll;
    BuildShapeAttributes(state, object, nullptr, &text.state);
    object->SetShapeText(&text);
    Finish(object, state);
    // Finish charges the geometry and can stop the build, which clears the state's container; no
    // label is listed in that case.
    if (!state->container)
        return;

    // The label goes to the view that draws: the innermost one around the text with scenes
    // of its own (a nested view, an LOD level or an inline world draws nothing itself).
    for (Quelm3DContainer* view = container; view;) {
        if (view->pGetScenesList()) {
            container = view;
            break;
        }
        // The climb ends at a parent that is not a 3D container. If no view on the way has scenes,
        // container still holds the build's own container and the label goes there.
        QuelmContainer* parent = QkAsContainer(view->pGetParentContainer());
        view = parent && parent->nGetClassID() == QK_CLASSID_3D_CONTAINER
            ? dynamic_cast<Quelm3DContainer*>(parent) : nullptr;
    }
    QuelmInstantiationMgr* factory = container->pGetQuelmInstantiationMgr();
    if (!factory)
        return;
    // The list is made with the first annotation of a view and reused by later ones. It is read
    // back from the container below, so one null test also covers a list that could not be made.
    if (!container->pGetAnnotationList())
        container->pSetAnnotationList(
            QkAsContainer(factory->NewObject(QK_CLASSID_CONTAINER, "", container->pGetSessionContainer(), nullptr)));
    QuelmContainer* list = container->pGetAnnotationList();
    if (!list)
        return;
    auto* entry = dynamic_cast<Quelm3DObject*>(factory->NewObject(QK_CLASSID_3D_OBJECT, "", list, nullptr));
    if (!entry)
        return;
    entry->InitShape(0);
    // The link is the joined text, line feeds included, so block has to live until here and not
    // just until SetShapeText.
    entry->SetObjectLink(block.data());
    entry->pSetResponderObject(object);
    Quelm3DShape* shape = entry->pGetShape();
    Quelm3DShape* textShape = object->pGetShape();
    if (!shape || !textShape)
        return;
    // The entry only points at the text's shapes; the text object keeps them.
    shape->SetShapeBorrowed(true);
    for (Quelm3dHandle child = _Quelm3DGetFirstChildShape(textShape->pGetNode()); child;
         child = _Quelm3DGetNextSiblingShape(child))
        shape->pSetShape(child);
}

// Makes no geometry itself: it creates a nested container and, where possible, a load request
// aimed at it. Finish is not called, so the sprite is counted as a nested view and not as a shape.
void Sprite(QvNode* node, QvBuildState* state)
{
    if (!Begin(state))
        return;
    auto* sprite = static_cast<QvSprite*>(node);
    std::vector<char> texture(sprite->texture.value.getString(),
                              sprite->texture.value.getString() + sprite->texture.value.getLength());
    texture.push_back('\0');
    // Tested before anything is allocated or counted, so an unsupported image leaves nothing to
    // undo.
    if (!state->container->IsImageFormatSupported(texture.data()))
        return;
    // Stays null when there is no root load context or no memory. The child container is still
    // made then, but with no request aimed at it.
    QuelmLoadContext* request = nullptr;
    if (QuelmLoadContext* root = QkGetRootLoadContext()) {
        request = new (std::nothrow) QuelmLoadContext(root);
        if (request) {
            request->SetURL(QvWorldURL(state, texture.data()).c_str());
            if (const char* url = CurrentAnchorURL(state))
                request->SetAnchorURL(url);
            if (const char* description = CurrentAnchorDescription(state))
                request->SetAnchorDescription(description);
            request->nSetSprite(1);
        }
    }
    Quelm3DContainer* child = NewChildContainer(state->container, state);
    if (!child) {
        // The child can be refused by the container limit. The request has no target yet at this
        // point, so it is deleted here.
        delete request;
        return;
    }
    Quelm3DObject* placeholder = child->pGetOwn3DObject();
    if (request) {
        request->SetTarget(child);
        request->SetPlaceholder(placeholder);
    }
    _Quelm3dState record{};
    BuildShapeAttributes(state, placeholder, child, &record);
    ApplyAnchorToObject(placeholder, CurrentAnchorURL(state), CurrentAnchorDescription(state));
}

}  // namespace

// Ties each node kind to its handler by function address, which is why the handlers can stay
// private to the unnamed namespace.
void QvRegisterShapeHandlers()
{
    QvTraversal::setHandler(QvNodeKind::Cube, &Cube);
    QvTraversal::setHandler(QvNodeKind::Cone, &Cone);
    QvTraversal::setHandler(QvNodeKind::Cylinder, &Cylinder);
    QvTraversal::setHandler(QvNodeKind::Sphere, &Sphere);
    QvTraversal::setHandler(QvNodeKind::IndexedFaceSet, &IndexedFaceSet);
    QvTraversal::setHandler(QvNodeKind::IndexedTriangleStripSet, &IndexedTriangleStripSet);
    QvTraversal::setHandler(QvNodeKind::IndexedLineSet, &IndexedLineSet);
    QvTraversal::setHandler(QvNodeKind::PointSet, &PointSet);
    QvTraversal::setHandler(QvNodeKind::ElevationGrid, &ElevationGrid);
    QvTraversal::setHandler(QvNodeKind::AsciiText, &AsciiText);
    QvTraversal::setHandler(QvNodeKind::AnnotationText, &AnnotationText);
    QvTraversal::setHandler(QvNodeKind::Sprite, &Sprite);
}

void QvRegisterBuildHandlers()
{
    QvRegisterPropertyHandlers();
    QvRegisterGroupHandlers();
    QvRegisterShapeHandlers();
    QvRegisterWorldInfoHandlers();
}
