// Group { }
// Children in order, with no fields of its own.
#include "vrml/QvGroup.h"

#include "vrml/QvChildArray.h"
#include "vrml/QvFieldTable.h"
#include "vrml/QvReader.h"
#include "vrml/QvTraversal.h"

// Reads a node as its fields followed by its children, and owns the array that holds them.
// readInstance leads through readChildren to readChildrenInto, which hands each node it reads to
// addChild.
QvClassTable QvGroup::s_classTable;

QvGroup::QvGroup()
{
    m_children = new QvChildArray;
    initFields(s_classTable, {});
}

QvGroup::~QvGroup()
{
    delete m_children;
    m_children = nullptr;
    s_classTable.detach();
}

QvFieldTable* QvGroup::getFieldData() { return s_classTable.get(); }

void QvGroup::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Group, this, state); }

QvChildArray* QvGroup::getChildren() { return m_children; }

QvNode* QvGroup::getChild(int index) const
{
    if (index < 0 || index >= m_children->getLength())
        return nullptr;
    return (*m_children)[index];
}

int QvGroup::getNumChildren() const { return m_children->getLength(); }

void QvGroup::addChild(QvNode* child)
{
    m_children->append(child);
    // Keeps the depth above that of the deepest child: adding a child of depth 3 to a group of
    // depth 2 gives 4, while one of depth 1 changes nothing.
    if (child && child->getTreeDepth() >= m_treeDepth)
        m_treeDepth = child->getTreeDepth() + 1;
}

bool QvGroup::readInstance(QvReader* reader)
{
    // The call is virtual, so a derived group reads its own fields through this same code.
    QvFieldTable* table = getFieldData();
    // Only an unknown node may declare its fields.
    if (!isBuiltIn() && !readFieldDeclaration(reader, table))
        return false;
    if (!table->read(reader, this, false))
        return false;
    return readChildren(reader);
}

bool QvGroup::readChildren(QvReader* reader)
{
    QvNode* last = nullptr;
    return readChildrenInto(reader, last);
}

bool QvGroup::readChildrenInto(QvReader* reader, QvNode*& last)
{
    for (;;) {
        QvNode* child = nullptr;
        if (!QvNode::read(reader, child)) {
            // The failed node goes back through last without being appended; children read earlier
            // stay in the group.
            last = child;
            return false;
        }
        last = child;
        // Success with no node marks the end of the list.
        if (!child)
            return true;
        addChild(child);
    }
}
