// The identity part of every desktop object: its class ID and extended class ID.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// Class IDs with this bit hold children of their own.
constexpr int QUELM_CONTAINER_BIT = 0x20;

class QK_EXPORT QuelmClass {
public:
    explicit QuelmClass(int classID);
    explicit QuelmClass(QuelmObject* source);
    virtual ~QuelmClass();

    virtual void AbsorbAttributes(QuelmObject* source, int flag);
    virtual int nSetClassID(int classID);
    virtual int nGetClassID();
    virtual ULONG ulSetClassIDEx(ULONG classIDEx);
    virtual ULONG ulGetClassIDEx();

private:
    int32_t m_nClassID = 0;
    ULONG m_ulClassIDEx = 0;
};
