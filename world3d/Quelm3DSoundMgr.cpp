/*
 * Starts COM and the sound server for a session, and undoes in the destructor just what succeeded.
 * Two flags record whether COM was started and the class factory locked; if a step fails, the
 * server pointer stays null and sounds go without it.
 */
#include "world3d/Quelm3DSoundMgr.h"

#include "world3d/Quelm3DSoundServer.h"

namespace {

// Whether the server's class factory took the lock (or the unlock).
bool LockServer(BOOL lock)
{
    IClassFactory* factory = nullptr;
    if (FAILED(CoGetClassObject(kQuelmSoundServerClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory))) ||
        !factory)
        return false;
    const bool done = SUCCEEDED(factory->LockServer(lock));
    // Releasing the factory does not undo the lock; that takes a matching LockServer(FALSE).
    factory->Release();
    return done;
}

}  // namespace

Quelm3DSoundMgr::Quelm3DSoundMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
    if (FAILED(CoInitialize(nullptr)))
        return;
    m_nComStarted = 1;
    void* server = nullptr;
    if (SUCCEEDED(CoCreateInstance(kQuelmSoundServerClass, nullptr, CLSCTX_INPROC_SERVER, kQuelmSoundServerInterface,
                                   &server)) &&
        server) {
        m_pServer = static_cast<IUnknown*>(server);
        const QuelmSoundParams start = {{0, 0, 1}};
        QuelmSoundServerStart(m_pServer, &start);
        m_nLocked = LockServer(TRUE) ? 1 : 0;
    }
}

Quelm3DSoundMgr::~Quelm3DSoundMgr()
{
    // The server goes first, since its reference must not outlive CoUninitialize.
    if (m_pServer)
        m_pServer->Release();
    m_pServer = nullptr;
    if (m_nComStarted) {
        // The factory is unlocked only when this manager locked it.
        if (m_nLocked)
            LockServer(FALSE);
        CoUninitialize();
    }
}
