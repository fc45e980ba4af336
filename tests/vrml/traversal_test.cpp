// The traverse dispatch the 3D build hooks into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vrml_test_support.h"
#include "vrml/QvTraversal.h"

namespace {

// Parses small VRML texts, walks the tree and checks which handlers ran and in what order. The
// handlers append words to this shared log, and Visits joins them for the comparison. The handler
// table belongs to no object and outlives a test, so a Handlers object fills it and on leaving
// clears both it and the log.
std::vector<std::string> g_visits;

void VisitCube(QvNode*, QvBuildState*) { g_visits.push_back("Cube"); }
void VisitSphere(QvNode*, QvBuildState*) { g_visits.push_back("Sphere"); }
void VisitSeparator(QvNode* node, QvBuildState* state)
{
    g_visits.push_back("Separator(");
    // A handler decides for itself whether the children are visited; without this call nothing
    // below the Separator would reach the log.
    QvTraversal::traverseChildren(node, state);
    g_visits.push_back(")");
}

std::string Visits()
{
    std::string s;
    for (const std::string& v : g_visits)
        s += v + " ";
    return s;
}

struct Handlers {
    Handlers()
    {
        QvTraversal::setHandler(QvNodeKind::Cube, VisitCube);
        QvTraversal::setHandler(QvNodeKind::Sphere, VisitSphere);
    }
    ~Handlers()
    {
        QvTraversal::setHandler(QvNodeKind::Cube, nullptr);
        QvTraversal::setHandler(QvNodeKind::Sphere, nullptr);
        // Cleared although the constructor doesn't set it, because a test may add this handler
        // itself.
        QvTraversal::setHandler(QvNodeKind::Separator, nullptr);
        g_visits.clear();
    }
};

}  // namespace

TEST(VrmlTraversal, GroupsWithoutHandlersVisitTheirChildrenInOrder)
{
    Handlers handlers;
    VrmlFile file(std::string(kHeader) +
                  "DEF C Cube {} Group { Sphere {} Material {} Separator { USE C Unknown { x 1 } } } Sphere {}");
    ASSERT_TRUE(file.ok());
    file.root()->traverse(nullptr);
    // USE C visits the cube a second time; Material and Unknown have no handler here and leave no
    // trace.
    EXPECT_EQ(Visits(), "Cube Sphere Cube Sphere ");
}

TEST(VrmlTraversal, HandlersReplaceTheDefault)
{
    Handlers handlers;
    QvTraversal::setHandler(QvNodeKind::Separator, VisitSeparator);
    EXPECT_EQ(QvTraversal::getHandler(QvNodeKind::Separator), VisitSeparator);
    VrmlFile file(std::string(kHeader) + "Separator { Cube {} Separator { Sphere {} } } Cube {}");
    ASSERT_TRUE(file.ok());
    file.root()->traverse(nullptr);
    EXPECT_EQ(Visits(), "Separator( Cube Separator( Sphere ) ) Cube ");
    EXPECT_EQ(QvTraversal::getHandler(QvNodeKind::Count), nullptr);
}
