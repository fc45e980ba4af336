/*
 * Turns the text of one node into an object and keeps an index of nodes by name. A name read first
 * decides the path: a reference is looked up among the DEF names, while a type name leads through
 * readNode and readNodeInstance to createInstance, after which the object reads its own body.
 * readNode takes the opening brace before the body and expects the closing one to be left for it,
 * so the code that reads or skips a body must stop in front of that brace. The name index is one
 * global table from name key to a list of nodes, filled only while it exists.
 */
#include "vrml/QvNode.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "kit/QuelmContainer.h"
#include "vrml/QvError.h"
#include "vrml/QvFieldBase.h"
#include "vrml/QvFieldTable.h"
#include "vrml/QvGroup.h"
#include "vrml/QvHashTable.h"
#include "vrml/QvParser.h"
#include "vrml/QvPointerList.h"
#include "vrml/QvReader.h"
#include "vrml/QvUnknownNode.h"

namespace {

QvHashTable* g_nameDictionary = nullptr;
constexpr int kNameDictionarySize = 251;

inline bool IsLetterOrDigit(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
inline bool IsNodeNameStart(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool IsNodeNameChar(int c)
{
    if (IsLetterOrDigit(c))
        return true;
    // Printable ASCII without the space and six excluded characters. A dot or a hyphen may thus
    // stand inside a name but not begin one.
    return c >= 33 && c <= 126 && !std::strchr("+'\"\\{}", c);
}

}  // namespace

QvNode::QvNode() = default;

QvNode::~QvNode()
{
    // The name lists hold bare pointers without a reference, so a named node must leave its list
    // before its memory goes.
    if (m_name && m_name->text[0])
        removeName(this, QvAtom(m_name));
}

void QvNode::unref()
{
    // A node starts with a count of 0, so an unref with no ref before it deletes the node too.
    if (--m_refCount <= 0)
        delete this;
}

void QvNode::initFields(QvClassTable& table, std::span<const QvFieldSlot> fields, std::span<const QvEnumValue> enums)
{
    bool first = false;
    QvFieldTable* fieldTable = table.attach(first);
    if (first) {
        for (const QvFieldSlot& slot : fields)
            fieldTable->addField(this, slot.name, slot.field);
        for (const QvEnumValue& value : enums)
            fieldTable->addEnumValue(value.type, value.name, value.value);
    }
    // Outside the test for the first instance, because each node has field objects of its own that
    // need their container.
    for (const QvFieldSlot& slot : fields)
        slot.field->setContainer(this);
}

void QvNode::setName(const QvAtom& name)
{
    // The old name leaves the dictionary before m_name changes, because removeName finds the list
    // by that name.
    if (m_name) {
        if (m_name->text[0])
            removeName(this, QvAtom(m_name));
        m_name = nullptr;
    }
    const char* text = name.getString();
    // An empty name counts as valid: it clears the name and is not listed. The loop tests text[0]
    // as well, since p starts at the second character and would begin past the end of an empty
    // string.
    bool valid = !text[0] || IsNodeNameStart(static_cast<unsigned char>(text[0]));
    for (const char* p = text + 1; valid && text[0] && *p; ++p)
        valid = IsNodeNameChar(static_cast<unsigned char>(*p));
    QvAtom given = name;
    if (!valid) {
        // Repaired: a leading "_" where the name cannot start, "_" for every character
        // a name cannot hold.
        std::string repaired;
        // The prefix is added in front and the bad first character is then handled like the
        // others: "3d cube" becomes "_3d_cube", while "a{b" becomes "a_b" with no prefix.
        if (!IsNodeNameStart(static_cast<unsigned char>(text[0])))
            repaired.push_back('_');
        for (const char* p = text; *p; ++p)
            repaired.push_back(IsNodeNameChar(static_cast<unsigned char>(*p)) ? *p : '_');
        given = QvAtom(repaired.c_str());
    }
    m_name = given.entry();
    if (!given.isEmpty())
        addName(this, given);
}

// The node-name dictionary.

void QvNode::initNameDictionary()
{
    // A dictionary that is already there is kept with its names, so calling this again during a
    // read loses nothing.
    if (!g_nameDictionary)
        g_nameDictionary = new QvHashTable(kNameDictionarySize);
}

bool QvNode::hasNameDictionary() { return g_nameDictionary != nullptr; }

void QvNode::freeNameDictionary()
{
    // An inner read leaves the dictionary to the read it interrupted.
    if (QvParser::endRead() > 0)
        return;
    if (!g_nameDictionary)
        return;
    // The table stores the lists as void pointers, so each is deleted under its real type before
    // the table goes.
    g_nameDictionary->forEach([](uintptr_t, void* list) { delete static_cast<QvPointerList*>(list); });
    delete g_nameDictionary;
    g_nameDictionary = nullptr;
}

void QvNode::addName(QvNode* node, const QvAtom& name)
{
    if (!g_nameDictionary)
        return;
    void* value = nullptr;
    if (!g_nameDictionary->find(name.key(), value)) {
        value = new QvPointerList;
        g_nameDictionary->enter(name.key(), value);
    }
    auto* list = static_cast<QvPointerList*>(value);
    list->append(node);
    // append puts the node last, so its place is the new length less one.
    node->m_nameSlot = list->getLength() - 1;
}

void QvNode::removeName(QvNode* node, const QvAtom& name)
{
    void* value = nullptr;
    QvPointerList* list = nullptr;
    if (g_nameDictionary && g_nameDictionary->find(name.key(), value))
        list = static_cast<QvPointerList*>(value);
    int index = -1;
    if (list) {
        // The node knows its place, so that freeing thousands of nodes of one name
        // stays linear; the order within a name's list means nothing.
        int slot = node->m_nameSlot;
        // The remembered place counts only if it lies in the list and still holds this node;
        // otherwise the list is searched.
        index = slot >= 0 && slot < list->getLength() && (*list)[slot] == node ? slot : list->find(node);
    }
    if (index < 0) {
        postDebugError("QvNode::removeName", "Name \"%s\" (node %x) is not in dictionary",
                       g_nameDictionary ? name.getString() : "",
                       static_cast<unsigned>(reinterpret_cast<uintptr_t>(node)));
        return;
    }
    int last = list->getLength() - 1;
    // The last entry fills the gap and must learn its new place. With A, B, C and B leaving, C
    // moves to slot 1 and the list becomes A, C.
    if (index != last) {
        auto* moved = static_cast<QvNode*>((*list)[last]);
        list->replace(index, moved);
        moved->m_nameSlot = index;
    }
    list->remove(last);
    node->m_nameSlot = -1;
}

int QvNode::countNamed(const QvAtom& name)
{
    void* value = nullptr;
    if (!g_nameDictionary || !g_nameDictionary->find(name.key(), value))
        return 0;
    return static_cast<QvPointerList*>(value)->getLength();
}

// The grammar.

bool QvNode::read(QvReader* reader, QvNode*& node)
{
    node = nullptr;
    QvAtom name;
    // Without a name the result depends on the header alone, so true can come with a null node, as
    // it does for NULL. Callers have to test the node as well as the result.
    if (!reader->read(name, true))
        return reader->isHeaderOK();
    if (name.isEmpty())
        return true;
    const char* text = name.getString();
    if (std::strcmp(text, "NULL") == 0)
        return true;
    if (std::strcmp(text, "USE") == 0) {
        node = readReference(reader);
        return node != nullptr;
    }
    return readNode(reader, name, node);
}

QvNode* QvNode::readReference(QvReader* reader)
{
    QvAtom name;
    if (!reader->read(name, false)) {
        postReadError(reader, "Premature end of file after USE");
        return nullptr;
    }
    // No reference is taken here on the node that is returned.
    QvNode* node = reader->findReference(name);
    // A node still being read cannot be its own descendant, and a shared subtree may
    // not carry the tree deeper than nesting in the text could: chains of groups that
    // each use the one before would otherwise deepen it without bound.
    if (!node || reader->isOpenNode(node) || reader->getOpenDepth() + node->getTreeDepth() > QvReader::kMaxNodeDepth) {
        // The message is the same for a name not found, a node still open and a subtree that would
        // go too deep.
        postReadError(reader, "Unknown reference \"%s\"", name.getString());
        return nullptr;
    }
    return node;
}

bool QvNode::readNode(QvReader* reader, const QvAtom& name, QvNode*& node)
{
    node = nullptr;
    bool ok = true;
    QvAtom typeName = name;
    QvAtom defName;
    if (std::strcmp(name.getString(), "DEF") == 0) {
        if (!reader->read(defName, false) || !reader->read(typeName, true)) {
            postReadError(reader, "Premature end of file after DEF");
            ok = false;
        }
        if (defName.isEmpty()) {
            postReadError(reader, "No name given after %s", "DEF");
            ok = false;
        }
        if (typeName.isEmpty()) {
            postReadError(reader, "Invalid definition of %s", defName.getString());
            ok = false;
        }
        if (!ok)
            return false;
    }

    char c = 0;
    if (!reader->read(c)) {
        postReadError(reader, "Expected '%c'; got EOF", '{');
        return false;
    }
    // A C is accepted in place of the opening brace and consumed like it.
    if (c != '{' && c != 'C') {
        postReadError(reader, "Expected '%c'; got '%c'", '{', c);
        return false;
    }

    QvNode* made = nullptr;
    // The reader may have stopped anywhere in the body, so the rest is skipped past the closing
    // brace before the node is dropped.
    if (!readNodeInstance(reader, typeName, defName, made)) {
        skipBlock(reader);
        discard(reader, made, defName);
        return false;
    }
    if (!reader->read(c)) {
        postReadError(reader, "Expected '%c'; got EOF", '}');
        discard(reader, made, defName);
        return false;
    }
    if (c != '}') {
        postReadError(reader, "Expected '%c'; got '%c'", '}', c);
        discard(reader, made, defName);
        return false;
    }
    // Handed out only once the closing brace is read; on the failures above the caller's pointer
    // stays null.
    node = made;
    return true;
}

void QvNode::discard(QvReader* reader, QvNode* node, const QvAtom& defName)
{
    if (!node)
        return;
    // The DEF name goes before the node does, so that no later USE can find a deleted node.
    if (!defName.isEmpty())
        reader->removeReference(defName, node);
    // A node on which something else holds a reference is left for its last unref to delete.
    if (node->getRefCount() == 0)
        delete node;
}

bool QvNode::readNodeInstance(QvReader* reader, const QvAtom& typeName, const QvAtom& defName, QvNode*& node)
{
    node = createInstance(reader, typeName);
    if (!node)
        return false;
    // Entered before the body so that the body may use it; a USE of a node still
    // open is refused, see readReference.
    if (!defName.isEmpty())
        reader->addReference(defName, node);
    // Fails with node already set, so that readNode can discard it along with its DEF name.
    if (reader->getOpenDepth() >= QvReader::kMaxNodeDepth)
        return false;
    // The node counts as open only while its body is read, which is what readReference tests. The
    // result is kept in ok so that the pop also happens after a failure.
    reader->pushOpenNode(node);
    bool ok = node->readInstance(reader);
    reader->popOpenNode();
    return ok;
}

QvNode* QvNode::createInstance(QvReader* reader, const QvAtom& typeName)
{
    // Keep the window thread responsive: everything but timer ticks is dispatched.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit belongs to the caller's loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            reader->stop();
            break;
        }
        if (msg.message == WM_TIMER)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    HWND window = reader->getWindow();
    // Tested after the message loop, because a dispatched message may have destroyed the window. A
    // reader that never had a window loses its container too but reads on.
    if (!window || !IsWindow(window)) {
        reader->setContainer(nullptr);
        // The window went away: nothing will be built from what follows.
        if (window)
            reader->stop();
    }
    if (reader->isStopped())
        return nullptr;
    if (QuelmContainer* container = reader->getContainer()) {
        container->lSetStatusCurrent(reader->tell());
        container->RenderStatusGuage(nullptr);
    }
    reader->countNode();

    // For a known type nothing of the body has been read yet; that is left to readNodeInstance.
    if (QvNode* node = createInstanceFromName(typeName.getString()))
        return node;

    QvText token;
    bool got = reader->read(token);
    // An unknown type that declares its fields can be read like any other node. The word goes back
    // so that readFieldDeclaration finds it.
    if (got && token == "fields") {
        QvUnknownNode* node = new QvUnknownNode;
        node->setClassName(typeName.getString());
        reader->putBack(token.getString());
        return node;
    }
    // A placeholder: the body is skipped up to its closing brace, which is left for
    // readNode to find.
    QvUnknownNode* placeholder = new QvUnknownNode;
    // Starts at 1 for the brace readNode took. The token already read may hold braces, so they are
    // counted first: "a{b}}" takes the depth through 2, 1 and 0, and the text from the last brace
    // on is put back.
    int depth = 1;
    if (got) {
        const char* text = token.getString();
        for (const char* p = text; *p; ++p) {
            if (*p == '{')
                ++depth;
            else if (*p == '}' && --depth == 0) {
                reader->putBack(p);
                return placeholder;
            }
        }
    }
    skipToClosingBrace(reader, depth);
    return placeholder;
}

void QvNode::skipToClosingBrace(QvReader* reader, int depth)
{
    char c = 0;
    // At the end of the input nothing is put back, and readNode then reports the missing brace.
    while (reader->get(c)) {
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0) {
            reader->putBack(c);
            return;
        }
    }
}

// Unlike skipToClosingBrace this consumes the closing brace, since the failed node has no reader
// left that expects it.
void QvNode::skipBlock(QvReader* reader)
{
    int depth = 1;
    char c = 0;
    while (depth > 0 && reader->get(c)) {
        if (c == '}')
            --depth;
        else if (c == '{')
            ++depth;
    }
}

bool QvNode::readFieldDeclaration(QvReader* reader, QvFieldTable* table)
{
    QvAtom name;
    // A missing name is no error here: the body simply has no declaration.
    if (!reader->read(name, true) || name.isEmpty())
        return true;
    if (std::strcmp(name.getString(), "fields") != 0) {
        reader->putBack(name.getString());
        return true;
    }
    if (!table->readFieldTypes(reader, this)) {
        postReadError(reader, "Bad field specifications for node");
        return false;
    }
    return true;
}

bool QvNode::readInstance(QvReader* reader)
{
    QvFieldTable* table = getFieldData();
    // A bad declaration costs the whole node, whereas a bad field below still yields one.
    if (!readFieldDeclaration(reader, table))
        return false;
    // On a failure the node keeps what was read; the rest of its body is skipped.
    if (!table->read(reader, this, true))
        skipToClosingBrace(reader, 1);
    return true;
}
