// Everything the rendering library holds: the handle tables of scenes, cameras, lights,
// nodes and textures, the prototypes, and the shape builder. Handles are 32-bit numbers
// from one counter, so a handle of one kind is never mistaken for one of another.
#pragma once

#include "render3d/Camera.h"
#include "render3d/Light.h"
#include "render3d/Node.h"
#include "render3d/Scene.h"
#include "render3d/ShapeBuilder.h"
#include "render3d/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace render3d {

class World {
public:
    static World& Get();
    static void Reset();

    bool initialized = false;
    bool failNextInit = false;      // test interface: the next _Quelm3DInit fails
    int32_t startWord = 0;          // test interface: what _Quelm3DInit reports
    uint32_t context = 0;
    uint32_t updating = 0;          // the camera between begin and end of update
    std::string shapePath;

    Scene* FindScene(uint32_t h) { return Find(m_scenes, h); }
    Camera* FindCamera(uint32_t h) { return Find(m_cameras, h); }
    Light* FindLight(uint32_t h) { return Find(m_lights, h); }
    Node* FindNode(uint32_t h) { return Find(m_nodes, h); }
    Texture* FindTexture(uint32_t h) { return Find(m_textures, h); }
    Texture* FindTextureByName(const std::string& name);

    Scene* NewScene();
    Camera* NewCamera(int width, int height, bool stereo);
    Light* NewLight();
    Node* NewNode();
    // Takes over a node tree made elsewhere (a model read from a file, a built shape),
    // giving every node of it a handle.
    Node* Adopt(std::unique_ptr<Node> node);
    Texture* AddTexture(std::unique_ptr<Texture> texture);

    void DestroyScene(uint32_t h);
    void DestroyCamera(uint32_t h);
    void DestroyLight(uint32_t h);
    void DestroyTexture(uint32_t h);
    // Unlinks the node from its parent or scene and destroys it with everything under it.
    void DestroyNode(uint32_t h);

    // Unlinks a node from its parent or its scene, keeping it.
    static void Detach(Node& node);
    void AttachChild(Node& parent, Node& child);
    void AttachToScene(Scene& scene, Node& node);

    ShapeBuilder& Builder() { return m_builder; }
    std::map<std::string, std::unique_ptr<Node>>& Prototypes() { return m_prototypes; }
    const std::unordered_map<uint32_t, std::unique_ptr<Node>>& Nodes() const { return m_nodes; }
    const std::unordered_map<uint32_t, std::unique_ptr<Camera>>& Cameras() const { return m_cameras; }
    const std::unordered_map<uint32_t, std::unique_ptr<Texture>>& Textures() const { return m_textures; }

    uint32_t NextHandle() { return ++m_lastHandle ? m_lastHandle : ++m_lastHandle; }

private:
    template<typename T>
    static T* Find(const std::unordered_map<uint32_t, std::unique_ptr<T>>& table, uint32_t h)
    {
        if (!h)
            return nullptr;
        auto it = table.find(h);
        return it == table.end() ? nullptr : it->second.get();
    }
    void Register(std::unique_ptr<Node> node);
    void ReleaseCameraImage(Camera& camera);

    uint32_t m_lastHandle = 0;
    std::unordered_map<uint32_t, std::unique_ptr<Scene>> m_scenes;
    std::unordered_map<uint32_t, std::unique_ptr<Camera>> m_cameras;
    std::unordered_map<uint32_t, std::unique_ptr<Light>> m_lights;
    std::unordered_map<uint32_t, std::unique_ptr<Node>> m_nodes;
    std::unordered_map<uint32_t, std::unique_ptr<Texture>> m_textures;
    std::map<std::string, std::unique_ptr<Node>> m_prototypes; // by upper-case name
    ShapeBuilder m_builder;
};

}  // namespace render3d
