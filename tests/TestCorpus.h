// The corpus of worlds written by others lies beside the project, not in it: its folder
// comes from VOK_CORPUS (default ../shared/corpus beside the repository), and a test that
// reads it skips with a message where it is absent.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path TestCorpusDir()
{
    const char* set = std::getenv("VOK_CORPUS");
    return std::filesystem::path(set && *set ? set : VOK_CORPUS);
}

// The corpus subfolder, or a skip of the calling test when it is not there.
#define VOK_CORPUS_FOLDER_OR_SKIP(variable, name)                                                           \
    const std::filesystem::path variable = TestCorpusDir() / (name);                                       \
    if (!std::filesystem::is_directory(variable))                                                         \
    GTEST_SKIP() << "no corpus at " << variable.string() << " (set VOK_CORPUS to the corpus folder)"
