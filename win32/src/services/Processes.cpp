// WinExec and ShellExecuteA: no program is ever started. Each request is recorded and
// handed, as given, to the process hook of the host or the test.
#include "common/Reset.h"
#include "win32/kernel.h"
#include "win32/shell.h"
#include "win32/testing_services.h"

#include <deque>
#include <string>

namespace {

struct ProcessRecord {
    std::string call, commandLine, verb, file, parameters, directory;
    INT showCommand = 0;
    HWND owner = nullptr;
    DWORD result = 0;
};

struct ProcessState {
    Win32ProcessHook hook = nullptr;
    void* context = nullptr;
    std::deque<ProcessRecord> log; // a deque keeps the strings of earlier entries in place
};

ProcessState& State()
{
    static ProcessState state;
    return state;
}

void ResetProcesses()
{
    State() = ProcessState();
}

win32::ResetHook g_reset(&ResetProcesses);

Win32ProcessRequest RequestOf(const ProcessRecord& r)
{
    Win32ProcessRequest q;
    q.call = r.call.c_str();
    q.commandLine = r.commandLine.c_str();
    q.verb = r.verb.c_str();
    q.file = r.file.c_str();
    q.parameters = r.parameters.c_str();
    q.directory = r.directory.c_str();
    q.showCommand = r.showCommand;
    q.owner = r.owner;
    q.result = r.result;
    return q;
}

// Hands the request to the hook: 0 when it was served, else an error below 32.
DWORD Dispatch(ProcessRecord record)
{
    ProcessState& s = State();
    s.log.push_back(std::move(record));
    size_t index = s.log.size() - 1;
    DWORD result = ERROR_FILE_NOT_FOUND;
    if (s.hook) {
        // Appending to a deque leaves this entry's strings in place while the hook runs.
        Win32ProcessRequest q = RequestOf(s.log[index]);
        result = s.hook(&q, s.context);
        // An answer that would read as success to the caller is no error code.
        if (result >= 32)
            result = ERROR_FILE_NOT_FOUND;
    }
    if (index < s.log.size())
        s.log[index].result = result;
    return result;
}

}  // namespace

UINT WinExec(LPCSTR commandLine, UINT showCommand)
{
    if (!commandLine || !*commandLine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR_FILE_NOT_FOUND;
    }
    ProcessRecord r;
    r.call = "WinExec";
    r.commandLine = commandLine;
    // The program is the first word, or the quoted text at the start.
    std::string line = commandLine;
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos)
        start = line.size();
    size_t end;
    if (start < line.size() && line[start] == '"') {
        end = line.find('"', start + 1);
        r.file = line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        end = end == std::string::npos ? line.size() : end + 1;
    } else {
        end = line.find_first_of(" \t", start);
        if (end == std::string::npos)
            end = line.size();
        r.file = line.substr(start, end - start);
    }
    size_t rest = line.find_first_not_of(" \t", end);
    r.parameters = rest == std::string::npos ? std::string() : line.substr(rest);
    r.showCommand = static_cast<INT>(showCommand);
    DWORD result = Dispatch(std::move(r));
    if (result) {
        SetLastError(result);
        return result;
    }
    return 33;
}

HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCommand)
{
    if (!file || !*file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(SE_ERR_FNF));
    }
    ProcessRecord r;
    r.call = "ShellExecuteA";
    r.verb = verb ? verb : "";
    r.file = file;
    r.parameters = parameters ? parameters : "";
    r.directory = directory ? directory : "";
    r.showCommand = showCommand;
    r.owner = owner;
    DWORD result = Dispatch(std::move(r));
    if (result) {
        SetLastError(result);
        return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(result));
    }
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(42));
}

void Win32SetProcessHook(Win32ProcessHook hook, void* context)
{
    State().hook = hook;
    State().context = context;
}

UINT Win32TestProcessLogCount()
{
    return static_cast<UINT>(State().log.size());
}

BOOL Win32TestProcessLogEntry(UINT index, Win32ProcessRequest* entry)
{
    const auto& log = State().log;
    if (index >= log.size() || !entry)
        return FALSE;
    *entry = RequestOf(log[index]);
    return TRUE;
}
