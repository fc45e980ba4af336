// The session's object factory: every object, container, control, 3D object and
// message handler made at run time is made here, by class ID or by class name.
#pragma once

#include <cstdint>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

class QuelmContainer;
class QuelmObject;

// Class ID given to a name the factory does not know.
constexpr int QK_CLASSID_UNKNOWN_NAME = 267;

class QK_EXPORT QuelmInstantiationMgr : public QuelmSession {
public:
    explicit QuelmInstantiationMgr(QuelmSessionMgr* manager);
    ~QuelmInstantiationMgr() override;

    // classID 0 takes the ID from the name (ignoring case); the new object is linked
    // into the parent after the given sibling, or at the end when it is null.
    virtual QuelmObject* NewObject(int classID, const char* name, QuelmContainer* parent, QuelmObject* after);
    virtual QuelmObject* NewObjectEx(int kind, const char* name, QuelmContainer* parent, QuelmObject* after,
                                     uint32_t subtype);
    virtual QuelmObject* NewMessageHandler(const char* title, QuelmContainer* parent, QuelmObject* after);

    // The class ID the name maps to: the first matching name of the table, else 267.
    static int ClassIDFromName(const char* name);
};
