// Group { }
// Children in order, with no fields of its own.
#include "vrml/QvGroup.h"

#include <cstring>

#include "vrml/QvChildArray.h"
#include "vrml/QvError.h"
#include "vrml/QvFieldTable.h"
#include "vrml/QvReader.h"
#include "vrml/QvTraversal.h"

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
    if (child && child->getTreeDepth() >= m_treeDepth)
        m_treeDepth = child->getTreeDepth() + 1;
}

bool QvGroup::readInstance(QvReader* reader)
{
    QvFieldTable* table = getFieldData();
    if (!isBuiltIn()) {
        QvAtom name;
        if (reader->read(name, true) && !name.isEmpty()) {
            if (std::strcmp(name.getString(), "fields") == 0) {
                if (!table->readFieldTypes(reader, this)) {
                    postReadError(reader, "Bad field specifications for node");
                    return false;
                }
            } else {
                reader->putBack(name.getString());
            }
        }
    }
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
            last = child;
            return false;
        }
        last = child;
        if (!child)
            return true;
        addChild(child);
    }
}
