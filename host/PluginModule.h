// The plug-in module: loads the library, finds its QKMapTable and calls the ten entries
// with the browser's records.
#pragma once

#include <memory>
#include <string>

#include "win32/Result.h"
#include "host/PluginRecords.h"

namespace host {

using vok::Error;
using vok::Result;

class PluginModule {
public:
    // Loads the library at `path` and reads its entry table. `moduleName` is the name under
    // which the library's resources are registered; its handle is what Initialize passes.
    static Result<std::unique_ptr<PluginModule>> Load(const std::string& path, const std::string& moduleName = "VOK.dll");
    // Calls the entries of a table already in memory (another module, or a test's own).
    PluginModule(const PluginMapEntry* table, HINSTANCE module);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    int16_t Initialize();
    int16_t Shutdown();
    int16_t New(const char* mimeType, PluginInstanceRecord& instance, uint16_t mode);
    void Destroy(PluginInstanceRecord& instance);
    int16_t SetWindow(PluginInstanceRecord& instance, PluginWindowRecord& window);
    int16_t NewStream(PluginInstanceRecord& instance, const char* mimeType, PluginStreamRecord& stream, bool seekable,
                      uint16_t& streamType);
    void StreamAsFile(PluginInstanceRecord& instance, PluginStreamRecord& stream, const char* fileName);
    int32_t WriteReady(PluginInstanceRecord& instance, PluginStreamRecord& stream);
    int32_t Write(PluginInstanceRecord& instance, PluginStreamRecord& stream, int32_t offset, int32_t length,
                  const void* data);
    int16_t DestroyStream(PluginInstanceRecord& instance, PluginStreamRecord& stream, int16_t reason,
                          BrowserFunctionTable& functions);

    bool IsInitialized() const { return m_initialized; }
    // A function or object the loaded library exports by that name; null when it has none
    // or the module was not loaded from a library.
    void* Symbol(const char* name) const;
    // The module handle Initialize passes: the library's own.
    HINSTANCE Module() const { return m_module; }

private:
    PluginModule() = default;

    void* m_library = nullptr; // dlopen handle, when this module loaded the library
    HINSTANCE m_module = nullptr;
    bool m_initialized = false;
    PluginInitializeFn m_initialize = nullptr;
    PluginShutdownFn m_shutdown = nullptr;
    PluginNewFn m_new = nullptr;
    PluginDestroyFn m_destroy = nullptr;
    PluginSetWindowFn m_setWindow = nullptr;
    PluginNewStreamFn m_newStream = nullptr;
    PluginStreamAsFileFn m_streamAsFile = nullptr;
    PluginWriteReadyFn m_writeReady = nullptr;
    PluginWriteFn m_write = nullptr;
    PluginDestroyStreamFn m_destroyStream = nullptr;
};

}  // namespace host
