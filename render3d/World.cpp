#include "render3d/World.h"

#include "render3d/Gdi.h"

#include <algorithm>
#include <strings.h>

namespace render3d {

World& World::Get()
{
    static World world;
    return world;
}

void World::Reset()
{
    World& w = Get();
    for (auto& [h, camera] : w.m_cameras)
        w.ReleaseCameraImage(*camera);
    w.m_builder = ShapeBuilder();
    w.m_prototypes.clear();
    w.m_nodes.clear();
    w.m_scenes.clear();
    w.m_cameras.clear();
    w.m_lights.clear();
    w.m_textures.clear();
    w.shapePath.clear();
    w.initialized = false;
    w.failNextInit = false;
    w.startWord = 0;
    w.context = 0;
    w.updating = 0;
}

Texture* World::FindTextureByName(const std::string& name)
{
    // A file read more than once answers with its latest reading, whatever the table's order.
    Texture* found = nullptr;
    for (auto& [h, t] : m_textures)
        if (!t->isRaster && ::strcasecmp(t->name.c_str(), name.c_str()) == 0 && (!found || t->handle > found->handle))
            found = t.get();
    return found;
}

Scene* World::NewScene()
{
    auto s = std::make_unique<Scene>();
    s->handle = NextHandle();
    Scene* out = s.get();
    m_scenes[s->handle] = std::move(s);
    return out;
}

Camera* World::NewCamera(int width, int height, bool stereo)
{
    auto c = std::make_unique<Camera>(NextHandle(), width, height, stereo);
    Camera* out = c.get();
    m_cameras[c->handle] = std::move(c);
    return out;
}

Light* World::NewLight()
{
    auto l = std::make_unique<Light>();
    l->handle = NextHandle();
    Light* out = l.get();
    m_lights[l->handle] = std::move(l);
    return out;
}

Node* World::NewNode()
{
    return Adopt(std::make_unique<Node>());
}

Node* World::Adopt(std::unique_ptr<Node> node)
{
    node->handle = NextHandle();
    Node* out = node.get();
    m_nodes[node->handle] = std::move(node);
    return out;
}

Texture* World::AddTexture(std::unique_ptr<Texture> texture)
{
    texture->handle = NextHandle();
    Texture* out = texture.get();
    m_textures[texture->handle] = std::move(texture);
    return out;
}

void World::DestroyScene(uint32_t h)
{
    Scene* s = FindScene(h);
    if (!s)
        return;
    // The nodes stay: they belong to their makers, who delete them.
    for (Node* n : s->topNodes)
        n->scene = nullptr;
    m_scenes.erase(h);
}

void World::ReleaseCameraImage(Camera& camera)
{
    Gdi::ReleaseImage(camera);
}

void World::DestroyCamera(uint32_t h)
{
    Camera* c = FindCamera(h);
    if (!c)
        return;
    ReleaseCameraImage(*c);
    DestroyTexture(c->backdrop);
    m_cameras.erase(h);
}

void World::DestroyLight(uint32_t h)
{
    if (!FindLight(h))
        return;
    for (auto& [sh, s] : m_scenes)
        s->lights.erase(std::remove(s->lights.begin(), s->lights.end(), h), s->lights.end());
    m_lights.erase(h);
}

void World::DestroyTexture(uint32_t h)
{
    if (!FindTexture(h))
        return;
    // Polygons and sprites that used it fall back to no texture.
    for (auto& [nh, n] : m_nodes) {
        for (Material& m : n->materials)
            if (m.texture == h)
                m.texture = 0;
        if (n->spriteTexture == h)
            n->spriteTexture = 0;
    }
    for (auto& [ch, c] : m_cameras)
        if (c->backdrop == h)
            c->backdrop = 0;
    m_textures.erase(h);
}

void World::Detach(Node& node)
{
    if (node.parent) {
        node.parent->Changed();
        auto& list = node.parent->children;
        list.erase(std::remove(list.begin(), list.end(), &node), list.end());
        node.parent = nullptr;
    }
    if (node.scene) {
        auto& list = node.scene->topNodes;
        list.erase(std::remove(list.begin(), list.end(), &node), list.end());
        node.scene = nullptr;
    }
}

void World::AttachChild(Node& parent, Node& child)
{
    // A node cannot hang under itself or under one of its own descendants.
    for (Node* p = &parent; p; p = p->parent)
        if (p == &child)
            return;
    Detach(child);
    child.parent = &parent;
    parent.children.push_back(&child);
    parent.Changed();
}

void World::AttachToScene(Scene& scene, Node& node)
{
    Detach(node);
    node.scene = &scene;
    scene.topNodes.push_back(&node);
}

void World::DestroyNode(uint32_t h)
{
    Node* n = FindNode(h);
    if (!n)
        return;
    Detach(*n);
    std::vector<Node*> pending { n };
    std::vector<uint32_t> doomed;
    while (!pending.empty()) {
        Node* cur = pending.back();
        pending.pop_back();
        doomed.push_back(cur->handle);
        for (Node* c : cur->children)
            pending.push_back(c);
    }
    for (uint32_t d : doomed)
        m_nodes.erase(d);
}

}  // namespace render3d
