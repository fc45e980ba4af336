// The files the 3D side expects in the kit's data folder, as kept with the sources: the
// about page and the authoring grid, which reads as a model.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "render3d/Quelm3DAPI.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(VOK_TEST_DATA) / ".." / ".." / "resources" / "data";

TEST(DataFiles, TheAboutPageIsAnHtmlPage)
{
    std::ifstream in(kData / "omlar.htm");
    ASSERT_TRUE(in) << (kData / "omlar.htm");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("<html>"), std::string::npos);
    EXPECT_NE(text.find("Omlar"), std::string::npos);
}

TEST(DataFiles, TheGridReadsAsAModel)
{
    const std::filesystem::path grid = kData / "grid.rwx";
    ASSERT_TRUE(std::filesystem::exists(grid)) << grid;
    int32_t start = 0;
    Quelm3dHandle context = _Quelm3DInit(0, 0, &start);
    ASSERT_NE(context, 0u);
    std::string path = "C:" + std::filesystem::absolute(grid).lexically_normal().string();
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    Quelm3dHandle model = _Quelm3DCreateShapeFromFile(path.c_str());
    EXPECT_NE(model, 0u) << path;
    if (model)
        _Quelm3DDeleteShape(model);
    _Quelm3DUninit(context);
}

}  // namespace
