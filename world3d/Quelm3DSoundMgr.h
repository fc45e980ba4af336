// The session's 3D sound server: started with COM when the manager is made, locked in
// memory while the session lives.
#pragma once

#include <cstdint>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

struct IUnknown;

class QK_EXPORT Quelm3DSoundMgr : public QuelmSession {
public:
    explicit Quelm3DSoundMgr(QuelmSessionMgr* manager);
    ~Quelm3DSoundMgr() override;

    // The server, or null when COM or the server could not be started.
    IUnknown* pGetServer() const { return m_pServer; }

private:
    IUnknown* m_pServer = nullptr;
    int32_t m_nComStarted = 0;
    int32_t m_nLocked = 0;
};
