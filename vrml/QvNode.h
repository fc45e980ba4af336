// The base of every parsed VRML node: reference count, name and the reading of one
// node (DEF, USE, NULL, a type name and a body in braces). The node classes add their
// fields, and traverse builds them into the 3D world.
#pragma once

#include <initializer_list>
#include <span>

#include "kit/QkExport.h"
#include "vrml/QvAtom.h"
#include "vrml/QvClassTable.h"

class QvBuildState;
class QvChildArray;
class QvFieldTable;
class QvReader;

class QK_EXPORT QvNode {
public:
    QvNode();
    virtual ~QvNode();
    QvNode(const QvNode&) = delete;
    QvNode& operator=(const QvNode&) = delete;

    virtual QvFieldTable* getFieldData() = 0;
    virtual void traverse(QvBuildState* state) = 0;
    // Reads the body after the opening brace, up to but not including the closing one.
    virtual bool readInstance(QvReader* reader);

    void ref() { ++m_refCount; }
    void unref();
    int getRefCount() const { return m_refCount; }

    QvAtom getName() const { return m_name ? QvAtom(m_name) : QvAtom(); }
    void setName(const QvAtom& name);
    int isBuiltIn() const { return m_builtIn; }
    // Levels of the tree below and including the node: 1 for a leaf.
    int getTreeDepth() const { return m_treeDepth; }
    QvChildArray* getChildList() const { return m_children; }

    // The grammar.
    static bool read(QvReader* reader, QvNode*& node);
    static QvNode* readReference(QvReader* reader);
    static bool readNode(QvReader* reader, const QvAtom& name, QvNode*& node);
    static bool readNodeInstance(QvReader* reader, const QvAtom& typeName, const QvAtom& defName, QvNode*& node);
    static QvNode* createInstance(QvReader* reader, const QvAtom& typeName);
    static QvNode* createInstanceFromName(const char* typeName);
    static void skipBlock(QvReader* reader);
    // Skips characters, counting braces from `depth`, up to the brace that closes the
    // body, and puts that brace back for readNode to find.
    static void skipToClosingBrace(QvReader* reader, int depth);

    // The node-name dictionary: the nodes that bear each name.
    static void initNameDictionary();
    static void freeNameDictionary();
    static bool hasNameDictionary();
    static void addName(QvNode* node, const QvAtom& name);
    static void removeName(QvNode* node, const QvAtom& name);
    // The nodes listed under a name (for tests and tools); 0 when none.
    static int countNamed(const QvAtom& name);

protected:
    // Registers the class's fields and enumerations with its table on the first
    // instance, and marks every field as this node's holding its default.
    // A "fields" declaration list at the start of a body; any other name is put back.
    // FALSE when the declaration cannot be read.
    bool readFieldDeclaration(QvReader* reader, QvFieldTable* table);
    void initFields(QvClassTable& table, std::span<const QvFieldSlot> fields,
                    std::span<const QvEnumValue> enums = {});
    void initFields(QvClassTable& table, std::initializer_list<QvFieldSlot> fields,
                    std::span<const QvEnumValue> enums = {})
    {
        initFields(table, std::span<const QvFieldSlot>(fields.begin(), fields.size()), enums);
    }

    int m_builtIn = 1;
    QvChildArray* m_children = nullptr;
    int m_treeDepth = 1;

private:
    // Frees a node whose read failed and forgets its DEF name.
    static void discard(QvReader* reader, QvNode* node, const QvAtom& defName);

    int m_refCount = 0;
    QvAtomEntry* m_name = nullptr;
    int m_nameSlot = -1;   // where the node stands in the dictionary list of its name
};
