// The session's object factory: every object, container, control, 3D object and
// message handler made at run time is made here, by class ID or by class name.
// The kit knows its own classes; the layers above it register theirs into the same
// table when the library is loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"
#include "kit/QuelmVocabulary.h"

class QuelmContainer;
class QuelmObject;

// The kind whose subtypes NewObjectEx makes (cameras, lights, scenes, viewpoints).
constexpr int QK_KIND_SCENE = 2;

// Makes one object linked into the parent after the given sibling (at the end when it
// is null). `name` is the name or title the factory was asked for.
using QuelmObjectMaker = QuelmObject* (*)(const char* name, QuelmContainer* parent, QuelmObject* after,
                                          QuelmSessionMgr* manager);

// One entry of the class table. `name` is what ClassIDFromName matches (null for a class
// asked for by ID only); `subtype` is the subtype of kind 2 that NewObjectEx answers with
// the entry (0: the entry answers NewObject for `classID`); a null maker makes a plain
// object of the class ID asked for.
struct QuelmClassEntry {
    const char* name;
    int classID;
    uint32_t subtype;
    QuelmObjectMaker maker;
};

// One message-handler class, chosen by title ignoring case; a null title is the handler
// made for every other title.
struct QuelmHandlerEntry {
    const char* title;
    QuelmObjectMaker maker;
};

// Adds entries at the end of the tables. Names and IDs are looked up in table order.
void QkRegisterClasses(const QuelmClassEntry* entries, size_t count);
void QkRegisterMessageHandlers(const QuelmHandlerEntry* entries, size_t count);

template <size_t N>
void QkRegisterClasses(const QuelmClassEntry (&entries)[N])
{
    QkRegisterClasses(entries, N);
}

template <size_t N>
void QkRegisterMessageHandlers(const QuelmHandlerEntry (&entries)[N])
{
    QkRegisterMessageHandlers(entries, N);
}

// The maker of class T constructed with class ID `ID`.
template <typename T, int ID>
QuelmObject* QkMakeObject(const char*, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
{
    return new (std::nothrow) T(ID, parent, after, manager);
}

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
