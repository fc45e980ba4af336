// A whole kit session over a clean platform layer and a fresh renderer, for the 3D
// object tests, with helpers that read what the shapes built through the renderer's
// test interface.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/QuelmContainer.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "render3d/Quelm3DAPI.h"
#include "render3d/Quelm3DTesting.h"
#include "tests/TestSession.h"
#include "win32/testing.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/Quelm3DTypes.h"

// The eight floats must stay together and in this order, because the renderer's test call fills
// them all through the address of x.
struct Vertex3D {
    float x, y, z, nx, ny, nz, u, v;
};

// Starts a real session for each test and takes it down again. Both ends reset the renderer, so
// handles and nodes of one test do not reach the next.
class World3DTest : public ::testing::Test, protected TestSession {
protected:
    void SetUp() override
    {
        Quelm3DTestReset();
        Win32TestReset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id, suite and test name keep tests that run at the same time out of each
        // other's folder.
        MakeWindowsFolder("world3d-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::create_directories(m_folder / "data");
        // Derived fixtures write their settings here, after the folder exists and before the
        // session starts with them.
        WriteSettings();
        ASSERT_TRUE(StartReal("world3d.ini"));
        session = manager;
        // szSetDataPath takes writable characters, so the path needs a local string.
        std::string data = WindowsPath("data") + "\\";
        session->szSetDataPath(data.data());
        extension = dynamic_cast<Quelm3DExtensionMgr*>(session->pGetQuelmExtensionMgr());
        ASSERT_NE(extension, nullptr);
    }

    void TearDown() override
    {
        // The session stops while its folder and the renderer's state still exist.
        Stop();
        session = nullptr;
        Quelm3DTestReset();
        RemoveWindowsFolder();
    }

    virtual void WriteSettings() {}

    // The POSIX folder of the session's work files (drive C: is the POSIX root).
    std::filesystem::path WorkFolder() const
    {
        std::string path = session->pGetQuelmResourceMgr()->szGetWorkPath();
        // Cuts the drive, so C:\a\b becomes /a/b once the slashes are turned.
        if (path.size() >= 2 && path[1] == ':')
            path.erase(0, 2);
        for (char& c : path) {
            if (c == '\\')
                c = '/';
        }
        return path;
    }

    // A 2 x 2 24-bit BMP file.
    void WriteBmp(const std::string& name)
    {
        std::string bytes = "BM";
        // BMP fields are little-endian: 54 is written as 36 00 00 00 in hex.
        auto u32 = [&bytes](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        auto u16 = [&bytes](uint16_t v) {
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>(v >> 8));
        };
        // The file header is 14 bytes and the info header 40, so the pixels begin at 54. Two rows
        // of 8 bytes make the 16 that follow.
        u32(54 + 16), u32(0), u32(54);
        u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(2835), u32(2835), u32(0), u32(0);
        // Pixels are stored blue, green, red: a red one and a green one. Their 6 bytes are padded
        // to 8 because a row's length is a multiple of 4.
        for (int row = 0; row < 2; ++row) {
            bytes += std::string("\x00\x00\xff\x00\xff\x00", 6);
            bytes += std::string(2, '\0');
        }
        WriteFile(name, bytes);
    }

    // Gives an empty list for a handle that is no node.
    static std::vector<Vertex3D> Vertices(Quelm3dHandle shape)
    {
        Quelm3dTestNode node{};
        std::vector<Vertex3D> out;
        if (!Quelm3DTestGetNode(shape, &node))
            return out;
        // The renderer numbers vertices from 1, but polygons from 0.
        for (int i = 1; i <= node.vertexCount; ++i) {
            Vertex3D v{};
            Quelm3DTestGetVertex(shape, i, &v.x);
            out.push_back(v);
        }
        return out;
    }

    static std::vector<std::vector<int32_t>> Polygons(Quelm3dHandle shape)
    {
        Quelm3dTestNode node{};
        std::vector<std::vector<int32_t>> out;
        if (!Quelm3DTestGetNode(shape, &node))
            return out;
        for (int i = 0; i < node.polygonCount; ++i) {
            int32_t corners[256];
            int count = Quelm3DTestGetPolygon(shape, i, corners, 256);
            // The count may be larger than the buffer, so the copy stops at 256 corners.
            out.emplace_back(corners, corners + std::min(count, 256));
        }
        return out;
    }

    // Stays all zero if the renderer has no such polygon.
    static Quelm3dTestMaterial Material(Quelm3dHandle shape, int polygon)
    {
        Quelm3dTestMaterial material{};
        Quelm3DTestGetPolygonMaterial(shape, polygon, &material);
        return material;
    }

    static Quelm3dTestNode Node(Quelm3dHandle handle)
    {
        Quelm3dTestNode node{};
        Quelm3DTestGetNode(handle, &node);
        return node;
    }

    static std::vector<Quelm3dHandle> Children(Quelm3dHandle node)
    {
        Quelm3dHandle out[512];
        int count = Quelm3DTestGetChildren(node, out, 512);
        // At most 512 children are copied, whatever count comes back.
        return std::vector<Quelm3dHandle>(out, out + std::min(count, 512));
    }

    static _Quelm3dState State()
    {
        _Quelm3dState state{};
        return state;
    }

    // A shape with a node of its own, as an object's InitShape makes it.
    Quelm3DShape* NewShape()
    {
        // The node must be created before anything is built into the shape.
        auto* shape = new Quelm3DShape(session);
        shape->CreateNode();
        return shape;
    }

    QuelmSessionMgr* session = nullptr;
    Quelm3DExtensionMgr* extension = nullptr;
};

// The loop that runs once makes the three checks one statement, which also works after an if
// without braces. The vertex expression is evaluated three times.
#define EXPECT_VERTEX(vertex, X, Y, Z)      \
    do {                                     \
        EXPECT_NEAR((vertex).x, (X), 1e-5f); \
        EXPECT_NEAR((vertex).y, (Y), 1e-5f); \
        EXPECT_NEAR((vertex).z, (Z), 1e-5f); \
    } while (0)
