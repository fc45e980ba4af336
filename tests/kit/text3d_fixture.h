// A hand-made session with a 3D text manager over a fresh renderer, and helpers
// that look at the prototypes the manager made.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>

#include <array>
#include <string>
#include <vector>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmTextMgr.h"
#include "render3d/Quelm3DAPI.h"
#include "render3d/Quelm3DTesting.h"
#include "tests/TestSession.h"

// A prototype's geometry as instanced into a shape of its own.
struct ProtoGeometry {
    std::vector<std::array<float, 8>> vertices;  // x, y, z, nx, ny, nz, u, v
    std::vector<std::vector<int32_t>> polygons;  // 1-based corners
};

class Text3dTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The renderer first: it gives back its DIB sections before the layer forgets them.
        Quelm3DTestReset();
        Win32TestReset();
        int32_t start = 0;
        context = _Quelm3DInit(0, 0, &start);
        ASSERT_NE(context, 0u);
        m_kit.StartByHand();
        text = new QuelmTextMgr(m_kit.manager);
    }

    void TearDown() override
    {
        delete text;
        m_kit.Stop();
        Quelm3DTestReset();
    }

    // The data path becomes the Windows form of a POSIX folder, with its closing backslash.
    void UseDataFolder(const std::string& folder)
    {
        char windows[MAX_PATH] = {};
        ASSERT_GT(Win32WindowsPathOf(folder.c_str(), windows, sizeof windows), 0u) << folder;
        std::string path = windows;
        if (path.empty() || path.back() != '\\')
            path += '\\';
        m_kit.resources->szSetDataPath(path.c_str());
    }

    void Proto(const std::string& s)
    {
        std::string copy = s;
        text->ProtoString(copy.data());
    }

    float Advance(char c) const { return text->fGetAdvance(static_cast<unsigned char>(c)); }

    static bool HasPrototype(const std::string& name, int* vertices = nullptr, int* polygons = nullptr)
    {
        return Quelm3DTestGetPrototype(name.c_str(), vertices, polygons) == 1;
    }

    static ProtoGeometry Instance(const std::string& name)
    {
        ProtoGeometry g;
        _Quelm3DShapeBegin(0);
        _Quelm3DProtoInstanceShape(name.c_str());
        Quelm3dHandle shape = _Quelm3DShapeEnd(0);
        Quelm3dTestNode node{};
        if (!Quelm3DTestGetNode(shape, &node))
            return g;
        for (int i = 1; i <= node.vertexCount; ++i) {
            std::array<float, 8> v{};
            Quelm3DTestGetVertex(shape, i, v.data());
            g.vertices.push_back(v);
        }
        for (int i = 0; i < node.polygonCount; ++i) {
            std::vector<int32_t> corners(4096);
            int n = Quelm3DTestGetPolygon(shape, i, corners.data(), int(corners.size()));
            corners.resize(size_t(std::max(0, n)));
            g.polygons.push_back(corners);
        }
        _Quelm3DDestroyShape(shape);
        return g;
    }

    TestSession m_kit;
    Quelm3dHandle context = 0;
    QuelmTextMgr* text = nullptr;
};
