/*
 * Exercises WinExec and ShellExecuteA against a process log and an optional hook. A test makes its
 * calls, then reads them back by index through Entry; when Hook is installed, its answer settles
 * what the caller gets. Indices run in call order from the last reset, so the fixture resets
 * before and after each test.
 */
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class ServicesProcesses : public ::testing::Test {
protected:
    void SetUp() override { Win32TestReset(); }
    void TearDown() override { Win32TestReset(); }
};

struct Seen {
    std::vector<std::string> files;
    DWORD answer = 0;
};

DWORD Hook(const Win32ProcessRequest* request, void* context)
{
    auto* seen = static_cast<Seen*>(context);
    seen->files.push_back(request->file);
    return seen->answer;
}

Win32ProcessRequest Entry(UINT index)
{
    Win32ProcessRequest r = {};
    // EXPECT, not ASSERT: the fatal macros need a function that returns void, so after a failed
    // lookup the caller still gets r.
    EXPECT_TRUE(Win32TestProcessLogEntry(index, &r));
    return r;
}

}  // namespace

TEST_F(ServicesProcesses, WinExecNeverStartsAProgram)
{
    // A command that would leave a trace if a shell or the program ran.
    const char* marker = "/tmp/vok-services-winexec-marker";
    std::remove(marker);
    // The first touch runs if sh is started, the second only if a shell parses the whole line and
    // splits it at the semicolon.
    std::string line = std::string("/bin/sh -c \"touch ") + marker + "\"; touch " + marker;
    UINT result = WinExec(line.c_str(), SW_SHOWNORMAL);
    EXPECT_EQ(result, static_cast<UINT>(ERROR_FILE_NOT_FOUND));
    // -1 means no child exists at all; a child still running would give 0, which the marker check
    // alone could miss.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_NE(access(marker, F_OK), 0);
    ASSERT_EQ(Win32TestProcessLogCount(), 1u);
    Win32ProcessRequest r = Entry(0);
    EXPECT_STREQ(r.call, "WinExec");
    EXPECT_EQ(r.commandLine, line);
    EXPECT_STREQ(r.file, "/bin/sh");
    EXPECT_EQ(r.showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(r.result, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ServicesProcesses, TheHookDecidesTheResult)
{
    Seen seen;
    Win32SetProcessHook(&Hook, &seen);
    EXPECT_GT(WinExec("Netscape.exe", SW_SHOWNORMAL), 31u);
    seen.answer = ERROR_PATH_NOT_FOUND;
    EXPECT_EQ(WinExec("\"c:\\netscape\\netscape.exe\" -home", SW_SHOWNORMAL), static_cast<UINT>(ERROR_PATH_NOT_FOUND));
    // An answer that would read as success is taken as a failure.
    seen.answer = 40;
    EXPECT_LT(WinExec("other.exe", SW_SHOW), 32u);
    EXPECT_EQ(seen.files, (std::vector<std::string>{"Netscape.exe", "c:\\netscape\\netscape.exe", "other.exe"}));
    Win32ProcessRequest r = Entry(1);
    EXPECT_STREQ(r.parameters, "-home");
    // The log holds the hook's own 0, not the value above 31 that WinExec returned.
    EXPECT_EQ(Entry(0).result, 0u);
}

TEST_F(ServicesProcesses, ShellExecuteGoesToTheHook)
{
    Seen seen;
    Win32SetProcessHook(&Hook, &seen);
    HINSTANCE h = ShellExecuteA(nullptr, "PRINT", "D:\\docs\\a.txt", "", "D:\\docs", SW_SHOW);
    EXPECT_GT(reinterpret_cast<uintptr_t>(h), 32u);
    Win32ProcessRequest r = Entry(0);
    EXPECT_STREQ(r.call, "ShellExecuteA");
    EXPECT_STREQ(r.verb, "PRINT");
    EXPECT_STREQ(r.file, "D:\\docs\\a.txt");
    EXPECT_STREQ(r.directory, "D:\\docs");
    EXPECT_EQ(r.showCommand, SW_SHOW);
    Win32SetProcessHook(nullptr, nullptr);
    h = ShellExecuteA(nullptr, nullptr, "x.txt", nullptr, nullptr, SW_SHOW);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h), static_cast<uintptr_t>(SE_ERR_FNF));
    EXPECT_STREQ(Entry(1).verb, "");
    // Two calls fill indices 0 and 1, so 2 is past the end.
    EXPECT_FALSE(Win32TestProcessLogEntry(2, &r));
}
