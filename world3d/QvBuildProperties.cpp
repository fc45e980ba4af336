// Property nodes build nothing: each leaves an element on its stack for the shapes that
// follow in its scope. Texture2 also writes an inline image out as a BMP file.
#include <new>

#include "kit/QuelmResourceMgr.h"
#include "picture/QuelmPicture.h"
#include "vrml/QvTexture2.h"
#include "vrml/QvTraversal.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/QuelmInline.h"
#include "world3d/QvBuildHandlers.h"
#include "world3d/QvBuildState.h"

namespace {

struct PropertyRule {
    QvNodeKind kind;
    int stack;
    int type;
    bool pumps;
};

constexpr PropertyRule kRules[] = {
    {QvNodeKind::Coordinate3, QvStackCoordinate3, QvElementPlain, true},
    {QvNodeKind::FontStyle, QvStackFontStyle, QvElementPlain, false},
    {QvNodeKind::MaterialBinding, QvStackMaterialBinding, QvElementPlain, false},
    {QvNodeKind::Material, QvStackMaterial, QvElementPlain, true},
    {QvNodeKind::NormalBinding, QvStackNormalBinding, QvElementPlain, false},
    {QvNodeKind::Normal, QvStackNormal, QvElementPlain, true},
    {QvNodeKind::ShapeHints, QvStackShapeHints, QvElementPlain, false},
    {QvNodeKind::Texture2, QvStackTexture2, QvElementPlain, true},
    {QvNodeKind::Texture2Transform, QvStackTexture2Transform, QvElementPlain, false},
    {QvNodeKind::TextureCoordinate2, QvStackTextureCoordinate2, QvElementPlain, true},
    {QvNodeKind::MatrixTransform, QvStackTransformation, QvElementMatrixTransform, false},
    {QvNodeKind::Rotation, QvStackTransformation, QvElementRotation, false},
    {QvNodeKind::Scale, QvStackTransformation, QvElementScale, false},
    {QvNodeKind::Transform, QvStackTransformation, QvElementTransform, false},
    {QvNodeKind::Translation, QvStackTransformation, QvElementTranslation, false},
    {QvNodeKind::Rotor, QvStackTransformation, QvElementRotor, false},
    {QvNodeKind::BaseColor, QvStackBaseColor, QvElementPlain, false},
    {QvNodeKind::CollideStyle, QvStackCollideStyle, QvElementPlain, true},
    {QvNodeKind::Gravity, QvStackGravity, QvElementPlain, false},
    {QvNodeKind::AxisAlignment, QvStackAxisAlignment, QvElementPlain, false},
    {QvNodeKind::EnvironmentMap, QvStackEnvironmentMap, QvElementPlain, true},
    {QvNodeKind::HiddenSurfaceRemoval, QvStackHiddenSurfaceRemoval, QvElementPlain, true},
};

// An inline image becomes a BMP file in the system directory and the node's file name
// its URL. A Texture2 with neither a file nor an image stays in force: it turns
// texturing off for the shapes that follow.
void InlineImage(QvTexture2* texture, QvBuildState* state)
{
    if (texture->filename.value.getLength() > 0)
        return;
    const QvSFImage& image = texture->image;
    const int width = image.size[0], height = image.size[1];
    if (width <= 0 || height <= 0)
        return;
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height) *
                          static_cast<size_t>(image.numComponents > 0 ? image.numComponents : 0);
    QuelmResourceMgr* resources = state->container->pGetQuelmResourceMgr();
    char name[QK_PATH_SIZE + 16] = {};
    if (resources)
        resources->MakeUniqueName(resources->szGetWorkPath(), "SFIMAGE", ".BMP", name);
    // No free name (or an image short of its pixels): the texture in force stays.
    if (!name[0] || needed == 0 || image.bytes.size() < needed) {
        state->popElement(QvStackTexture2);
        return;
    }
    char url[1024] = {};
    resources->ConvertLocalFiletoURL(name, url);
    texture->filename.value = url;
    Texture2Bmp(name, width, height, image.numComponents, image.bytes.data());
    // The picture's file goes with the view of its world.
    QuelmKeepWorkFile(state->container, name);
}

template <int Index> void Property(QvNode* node, QvBuildState* state)
{
    constexpr PropertyRule rule = kRules[Index];
    if (!QvBuildVisit(state))
        return;
    TraverseProgressStep(state);
    if (rule.pumps) {
        TraversePumpMessages(state);
        if (!state->container)
            return;
    }
    auto* element = new (std::nothrow) QvBuildElement(node, rule.type);
    if (!element)
        return;
    state->addElement(rule.stack, element);
    if constexpr (rule.kind == QvNodeKind::Texture2) {
        if (state->container)
            InlineImage(static_cast<QvTexture2*>(node), state);
    }
}

template <size_t... I> void RegisterAll(std::index_sequence<I...>)
{
    (QvTraversal::setHandler(kRules[I].kind, &Property<static_cast<int>(I)>), ...);
}

}  // namespace

void QvRegisterPropertyHandlers()
{
    RegisterAll(std::make_index_sequence<sizeof(kRules) / sizeof(kRules[0])>());
}
