/*
 * Tests ending and starting the VRML library around the process-wide root load context, which the
 * test swaps for one of its own.
 */
#include <gtest/gtest.h>

#include "kit/QuelmLibrary.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVRML.h"

TEST(VrmlEntry, UnInitEndsTheRootAndItsQueueAndIsHarmlessTwice)
{
    QuelmLoadContext* before = QkGetRootLoadContext();
    auto* root = new QuelmLoadContext(nullptr);
    QkSetRootLoadContext(root);
    // The queue holds one request with a child and one without.
    auto* request = new QuelmLoadContext(root);
    new QuelmLoadContext(request);
    new QuelmLoadContext(root);
    EXPECT_EQ(UnInitVRML(), 1);
    EXPECT_EQ(QkGetRootLoadContext(), nullptr);
    EXPECT_EQ(UnInitVRML(), 1);
    EXPECT_EQ(InitVRML("C:\\data\\"), 1);
    EXPECT_EQ(InitVRML(nullptr), 1);
    // Later tests of this process get the library's root back.
    QkSetRootLoadContext(before);
}
