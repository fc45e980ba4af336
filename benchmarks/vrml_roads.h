// What the VRML read benchmarks share: the generated 2,000-separator world (43 MB) in a
// file, the caller's bytes of a file, one parse of a stream and the peak resident set.
#pragma once

#include "kit/QuelmStream.h"
#include "tools/BenchWorld.h"
#include "vrml/QvAtom.h"
#include "vrml/QvGroup.h"
#include "vrml/QvNode.h"
#include "vrml/QvParser.h"
#include "vrml/QvReader.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vrmlroads {

// A folder of this process's own, with a Windows folder in it.
inline const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("bench-vrml-read-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made / "windows");
        return made;
    }();
    return folder;
}

// The world's file: the one VOK_BENCH_WORLD names, or the generated one, written by a
// process of its own so that none of its text stays in this one.
inline std::string WorldFile()
{
    if (const char* named = std::getenv("VOK_BENCH_WORLD"))
        return named;
    static const std::string path = [] {
        const std::string file = (Folder() / "world-2000.wrl").string();
        const pid_t child = fork();
        if (child == 0) {
            std::ofstream(file, std::ios::binary) << benchworld::World(2000);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return file;
    }();
    return path;
}

// A field of /proc/self/status in KiB ("VmHWM" is the peak resident set), or -1.
inline long StatusKiB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// Runs work() in a child process and answers what it answered (a plain value), so that
// the child's peak resident set is its own; false when no answer came back.
template <typename T, typename Work>
bool InChildProcess(Work work, T& result)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        const T answer = work();
        (void)!write(pipes[1], &answer, sizeof answer);
        _exit(0);
    }
    close(pipes[1]);
    const bool answered = read(pipes[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return answered;
}

inline std::vector<char> WholeFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::vector<char> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Parses the stream into a tree and lets it go; true when some node was read.
inline bool Parse(QuelmStream& stream)
{
    QvParser::init();
    auto* root = new QvGroup;
    bool ok = false;
    {
        QvReader reader;
        reader.setStream(&stream);
        ok = QvParser::read(&reader, root) && root->getNumChildren() > 0;
    }
    delete root;
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
    return ok;
}

}  // namespace vrmlroads
