// The message sink: nothing is delivered until a host registers one, then each message
// arrives with its line, until the sink is taken away again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vrml_test_support.h"
#include "vrml/QvError.h"

namespace {

struct Message {
    std::string file;
    int line;
    std::string text;
};

void Collect(const char* file, int line, const char* message, void* context)
{
    static_cast<std::vector<Message>*>(context)->push_back({file, line, message});
}

}  // namespace

TEST(VrmlMessageSink, ReadErrorsReachARegisteredSinkWithTheirLine)
{
    std::vector<Message> messages;
    QvSetMessageSink(Collect, &messages);
    {
        VrmlFile file(std::string(kHeader) + "Separator {\n  Material { diffuseColor X 0 0 }\n}\n");
    }
    postWorldMessage("world.wrl", 7, "limit of %d reached", 42);
    QvSetMessageSink(nullptr, nullptr);
    {
        VrmlFile file(std::string(kHeader) + "Separator { Material { diffuseColor X 0 0 } }\n");
    }
    postWorldMessage("world.wrl", 1, "not delivered");

    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.front().line, 3) << messages.front().text;
    EXPECT_NE(messages.front().text.find("diffuseColor"), std::string::npos) << messages.front().text;
    EXPECT_EQ(messages.back().file, "world.wrl");
    EXPECT_EQ(messages.back().line, 7);
    EXPECT_EQ(messages.back().text, "limit of 42 reached");
}
