/*
 * Turns a class ID, a class name or a handler title into a new object linked under a parent. Two
 * process-wide tables, one for classes and one for message handlers, hold the makers, and other
 * code adds its entries to them. NewObject settles the ID, calls the maker or makes a plain
 * QuelmObject, then lets the result take its image. NewObjectEx adds the subtypes of kind 2 and
 * falls back to NewObject. Lookups take the first match in table order.
 */
#include "kit/QuelmInstantiationMgr.h"

#include <string_view>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmTextUtil.h"

namespace {

// The kit's own classes; every other name and ID of the table is registered by the
// layer that holds its class.
constexpr QuelmClassEntry kKitClasses[] = {
    {"QuelmContainer", 32, 0, &QkMakeObject<QuelmContainer, 32>},
    {"QuelmTitleBar", 33, 0, nullptr},
    {"QuelmNotebook", 35, 0, nullptr},
    {"QuelmManipulator", 36, 0, nullptr},
    {"QuelmEditToggle", 129, 0, nullptr},
    {"QuelmAttribute", 1024, 0, nullptr},
    {"QuelmImageView", 16384, 0, nullptr},
    {"QuelmProperty", 4096, 0, nullptr},
    {"QuelmPropertyString", 4097, 0, nullptr},
    {"QuelmPropertyValue", 4101, 0, nullptr},
    {"QuelmPropertyEnum", 4099, 0, nullptr},
    {"QuelmPropertyEnumObject", 4100, 0, nullptr},
};

// The kit's entries are the initial contents, so they come before registered ones and win when
// class ID and subtype are equal.
struct Tables {
    std::vector<QuelmClassEntry> classes{std::begin(kKitClasses), std::end(kKitClasses)};
    std::vector<QuelmHandlerEntry> handlers;
};

// The local static is built on the first call, so static initialisers elsewhere can register
// entries in whatever order they run.
Tables& Registered()
{
    static Tables tables;
    return tables;
}

const QuelmClassEntry* FindClass(int classID, uint32_t subtype)
{
    for (const QuelmClassEntry& entry : Registered().classes) {
        if (entry.classID == classID && entry.subtype == subtype)
            return &entry;
    }
    return nullptr;
}

// Lets a new object take its icon or picture when its parent shows children.
void AssignImageInParent(QuelmObject* object, QuelmContainer* parent)
{
    if (object && parent && parent->nGetWindowType() != QK_WINDOW_NONE)
        object->AssignImage();
}

}  // namespace

void QkRegisterClasses(const QuelmClassEntry* entries, size_t count)
{
    // The entries are copied but their name strings are not, so those strings must live as long as
    // the table.
    if (entries)
        Registered().classes.insert(Registered().classes.end(), entries, entries + count);
}

void QkRegisterMessageHandlers(const QuelmHandlerEntry* entries, size_t count)
{
    if (entries)
        Registered().handlers.insert(Registered().handlers.end(), entries, entries + count);
}

QuelmInstantiationMgr::QuelmInstantiationMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmInstantiationMgr::~QuelmInstantiationMgr() = default;

int QuelmInstantiationMgr::ClassIDFromName(const char* name)
{
    const std::string_view text = QuelmTextUtil::View(name);
    for (const QuelmClassEntry& entry : Registered().classes) {
        // Entries with a subtype are left out, since a class ID alone could not tell the caller
        // which subtype the name stood for.
        if (entry.name && entry.subtype == 0 && QuelmTextUtil::EqualsIgnoreCase(text, entry.name))
            return entry.classID;
    }
    return QK_CLASSID_UNKNOWN_NAME;
}

QuelmObject* QuelmInstantiationMgr::NewObject(int classID, const char* name, QuelmContainer* parent,
                                              QuelmObject* after)
{
    if (classID == 0)
        classID = ClassIDFromName(name);

    QuelmObject* object = nullptr;
    if (classID == QK_CLASSID_MESSAGE_HANDLER) {
        object = NewMessageHandler(name, parent, after);
    } else if (const QuelmClassEntry* entry = FindClass(classID, 0); entry && entry->maker) {
        // An entry without a maker ends in the plain object below: ID 32 makes a QuelmContainer,
        // while 33 makes a QuelmObject that carries class ID 33.
        object = entry->maker(name, parent, after, pGetSessionMgr());
    } else {
        object = new (std::nothrow) QuelmObject(static_cast<unsigned int>(classID), parent, after, pGetSessionMgr());
    }
    AssignImageInParent(object, parent);
    return object;
}

QuelmObject* QuelmInstantiationMgr::NewObjectEx(int kind, const char* name, QuelmContainer* parent,
                                                QuelmObject* after, uint32_t subtype)
{
    if (kind != QK_KIND_SCENE)
        return NewObject(kind, name, parent, after);

    // Subtype 0 marks the entries that answer NewObject, so it is not looked up here and goes
    // straight to the fallback by name.
    const QuelmClassEntry* entry = subtype ? FindClass(QK_KIND_SCENE, subtype) : nullptr;
    if (!entry || !entry->maker) {
        // NewObject has already let the object take its image.
        QuelmObject* object = NewObject(0, name, parent, after);
        if (object)
            object->ulSetClassIDEx(subtype);
        return object;
    }
    QuelmObject* object = entry->maker(name, parent, after, pGetSessionMgr());
    if (object)
        object->ulSetClassIDEx(subtype);
    AssignImageInParent(object, parent);
    return object;
}

// An exact title wins over a null-title entry even when that one comes first, so the search runs
// on after a fallback is found. A matching title whose maker is null gives null, not the fallback.
QuelmObject* QuelmInstantiationMgr::NewMessageHandler(const char* title, QuelmContainer* parent,
                                                      QuelmObject* after)
{
    const std::string_view text = QuelmTextUtil::View(title);
    QuelmObjectMaker fallback = nullptr;
    for (const QuelmHandlerEntry& entry : Registered().handlers) {
        if (!entry.title) {
            if (!fallback)
                fallback = entry.maker;
        } else if (QuelmTextUtil::EqualsIgnoreCase(text, entry.title)) {
            return entry.maker ? entry.maker(title, parent, after, pGetSessionMgr()) : nullptr;
        }
    }
    return fallback ? fallback(title, parent, after, pGetSessionMgr()) : nullptr;
}
