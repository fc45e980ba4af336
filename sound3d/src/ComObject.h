// Reference counting shared by the server's objects.
#pragma once

#include "Sound3DLog.h"

namespace sound3d {

// Implements IUnknown once for a single-interface object, which answers to IUnknown and its own
// IID. The creator owns the first reference, and the object deletes itself when the last one is
// released.
template<typename Interface>
class ComObject : public Interface {
public:
    ComObject(const IID& iid, const char* kind, int id) : m_iid(iid), m_kind(kind), m_id(id) { ObjectMade(); }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, m_iid)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }

    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = --m_references;
        if (left == 0) {
            // The record comes before the delete because it reads members of this object.
            Record(m_kind, m_id, "Release", S_OK);
            delete this;
        }
        return left;
    }

protected:
    virtual ~ComObject() { ObjectGone(); }

    const char* Kind() const { return m_kind; }
    int Id() const { return m_id; }

private:
    // Held by reference, so the IID passed in must outlive the object; the derived classes pass
    // global constants.
    const IID& m_iid;
    const char* m_kind;
    int m_id;
    ULONG m_references = 1;
};

}  // namespace sound3d
