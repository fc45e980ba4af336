/*
 * Loads a plug-in library, binds the functions in its exported QKMapTable to typed pointers and
 * forwards the host's calls to them. Load refuses a table with a null entry before it builds the
 * object, so the forwarding methods call through the pointers unchecked. Initialize and Shutdown
 * share a flag that tells the destructor whether the plug-in still has to be shut down.
 */
#include "host/PluginModule.h"

#include <dlfcn.h>

#include <string>

namespace host {

namespace {

// The table stores its functions under one common pointer type. The type F must match the slot's
// real signature, since the compiler cannot check this cast.
template <typename F>
F Typed(PluginMapEntry entry)
{
    return reinterpret_cast<F>(entry);
}

}  // namespace

// The position in the table alone decides which function is bound, so this order must match the
// plug-in's table.
PluginModule::PluginModule(const PluginMapEntry* table, HINSTANCE module) : m_module(module)
{
    m_initialize = Typed<PluginInitializeFn>(table[0]);
    m_shutdown = Typed<PluginShutdownFn>(table[1]);
    m_new = Typed<PluginNewFn>(table[2]);
    m_destroy = Typed<PluginDestroyFn>(table[3]);
    m_setWindow = Typed<PluginSetWindowFn>(table[4]);
    m_newStream = Typed<PluginNewStreamFn>(table[5]);
    m_streamAsFile = Typed<PluginStreamAsFileFn>(table[6]);
    m_writeReady = Typed<PluginWriteReadyFn>(table[7]);
    m_write = Typed<PluginWriteFn>(table[8]);
    m_destroyStream = Typed<PluginDestroyStreamFn>(table[9]);
}

Result<std::unique_ptr<PluginModule>> PluginModule::Load(const std::string& path, const std::string& moduleName)
{
    // The library stays mapped after dlclose: the window classes, hooks and objects it
    // leaves with the win32 layer point into it, and what it makes once per process stays
    // reachable.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) {
        // dlerror clears its message when read and may return null, so it is called once and
        // tested.
        const char* why = dlerror();
        return Error{"cannot load the plug-in library " + path + ": " + (why ? why : "unknown error")};
    }
    auto* table = static_cast<const PluginMapEntry*>(dlsym(library, "QKMapTable"));
    if (!table) {
        dlclose(library);
        return Error{"the plug-in library " + path + " exports no QKMapTable"};
    }
    for (int i = 0; i < PLUGIN_MAP_TABLE_SIZE; ++i) {
        if (!table[i]) {
            // Each refusal after dlopen gives the handle back here, because no object owns it yet.
            dlclose(library);
            return Error{"the QKMapTable of " + path + " holds no entry " + std::to_string(i)};
        }
    }
    std::unique_ptr<PluginModule> module(new PluginModule(table, GetModuleHandleA(moduleName.c_str())));
    // From here on the destructor closes the library.
    module->m_library = library;
    return module;
}

void* PluginModule::Symbol(const char* name) const
{
    return m_library && name ? dlsym(m_library, name) : nullptr;
}

PluginModule::~PluginModule()
{
    // The shutdown call runs the plug-in's own code and so has to come before dlclose.
    if (m_initialized)
        Shutdown();
    if (m_library)
        dlclose(m_library);
}

int16_t PluginModule::Initialize()
{
    const int16_t result = m_initialize(m_module);
    // A failed initialization leaves the flag false, and the destructor then makes no shutdown
    // call.
    m_initialized = result == PLUGIN_NO_ERROR;
    return result;
}

int16_t PluginModule::Shutdown()
{
    // Cleared before the call and whatever its result, so the destructor does not shut the plug-in
    // down a second time.
    m_initialized = false;
    return m_shutdown();
}

int16_t PluginModule::New(const char* mimeType, PluginInstanceRecord& instance, uint16_t mode)
{
    return m_new(const_cast<char*>(mimeType), &instance, mode, 0, nullptr, nullptr, nullptr);
}

void PluginModule::Destroy(PluginInstanceRecord& instance) { m_destroy(&instance); }

int16_t PluginModule::SetWindow(PluginInstanceRecord& instance, PluginWindowRecord& window)
{
    return m_setWindow(&instance, &window);
}

int16_t PluginModule::NewStream(PluginInstanceRecord& instance, const char* mimeType, PluginStreamRecord& stream,
                                bool seekable, uint16_t& streamType)
{
    // Preset so that the caller reads the normal type when the plug-in leaves the value alone.
    streamType = STREAM_TYPE_NORMAL;
    return m_newStream(&instance, const_cast<char*>(mimeType), &stream, seekable ? 1 : 0, &streamType);
}

void PluginModule::StreamAsFile(PluginInstanceRecord& instance, PluginStreamRecord& stream, const char* fileName)
{
    m_streamAsFile(&instance, &stream, fileName);
}

int32_t PluginModule::WriteReady(PluginInstanceRecord& instance, PluginStreamRecord& stream)
{
    return m_writeReady(&instance, &stream);
}

int32_t PluginModule::Write(PluginInstanceRecord& instance, PluginStreamRecord& stream, int32_t offset, int32_t length,
                            const void* data)
{
    return m_write(&instance, &stream, offset, length, const_cast<void*>(data));
}

int16_t PluginModule::DestroyStream(PluginInstanceRecord& instance, PluginStreamRecord& stream, int16_t reason,
                                    BrowserFunctionTable& functions)
{
    return m_destroyStream(&instance, &stream, reason, &functions);
}

}  // namespace host
