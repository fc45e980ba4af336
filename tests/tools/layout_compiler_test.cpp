// The layout compiler and decompiler: round trips between the text and the records,
// the layouts the build compiled, and the reasons bad texts are refused for.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "LayoutText.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmStreamMemory.h"
#include "tests/kit/layout_bytes.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path)
{
    // Binary mode keeps every byte as stored, since compiled records are read here too. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text without its comment lines, as the decompiler prints it.
std::string WithoutComments(const std::string& text)
{
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        // Only lines whose first character after spaces is '#' are dropped; a '#' later in a line,
        // as in a title, stays. Blank lines are kept, and every line kept ends in a newline even
        // if the last one had none.
        if (line.find_first_not_of(' ') != std::string::npos && line[line.find_first_not_of(' ')] == '#')
            continue;
        out += line + "\n";
    }
    return out;
}

// An empty result means that the text was refused, with the reason in error if the caller asked
// for it. A failure to write the records is reported as a test failure instead.
std::string Compile(const std::string& text, std::string* error = nullptr)
{
    QkLayout layout;
    int classID = 0;
    std::string reason;
    if (!layouttext::Parse(text, &layout, &classID, &reason)) {
        if (error)
            *error = reason;
        return {};
    }
    QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, 1024);
    EXPECT_EQ(QkWriteLayout(&stream, classID, &layout), 0);
    // The size is passed explicitly because the records contain zero bytes, which would end a C
    // string early.
    return std::string(stream.pGetData(), static_cast<size_t>(stream.lGetStreamSize()));
}

// The class is not taken from the bytes: the caller names it, 32 unless told otherwise.
std::string Decompile(const std::string& bytes, int classID = 32)
{
    QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
    QkLayout layout;
    EXPECT_EQ(QkReadLayout(&stream, classID, &layout), 0);
    // The reader must stop exactly at the end; bytes left over would otherwise go unnoticed.
    EXPECT_EQ(stream.Tell(), static_cast<LONG>(bytes.size()));
    return layouttext::Print(layout, classID);
}

// The directory gives its entries in no fixed order, so tests must not depend on one.
std::vector<fs::path> TestLayouts()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(VOK_TEST_DATA) / "layouts")) {
        if (entry.path().extension() == ".flt")
            files.push_back(entry.path());
    }
    return files;
}

TEST(LayoutCompiler, TextRecordsTextIsTheSameText)
{
    const std::vector<fs::path> files = TestLayouts();
    // Without this an empty or misplaced folder would pass, as the loop would have nothing to
    // check.
    ASSERT_GE(files.size(), 4u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = ReadWhole(file);
        const std::string bytes = Compile(text);
        ASSERT_FALSE(bytes.empty());
        // Comments are the only difference allowed, so a layout added to the folder must be
        // written just as the printer writes it, with the same field order and spacing.
        EXPECT_EQ(Decompile(bytes), WithoutComments(text));
        EXPECT_EQ(Compile(Decompile(bytes)), bytes);
    }
}

TEST(LayoutCompiler, TheBuildCompiledTheTestLayouts)
{
    // The tests run in the build's tests folder, beside the compiled layouts.
    for (const fs::path& file : TestLayouts()) {
        SCOPED_TRACE(file.filename().string());
        // filename() returns a new path, so changing its extension leaves the source path alone.
        const fs::path built = fs::path("data") / "layouts" / file.filename().replace_extension(".flr");
        ASSERT_TRUE(fs::exists(built)) << fs::absolute(built);
        EXPECT_EQ(ReadWhole(built), Compile(ReadWhole(file)));
    }
}

TEST(LayoutCompiler, RecordsTextRecordsIsTheSameBytes)
{
    // These bytes do not come from the writer, so a mistake that reader and writer share cannot
    // cancel itself out.
    for (const std::string& bytes : {layoutbytes::HandWrittenV6(true), layoutbytes::HandWrittenV2()}) {
        const std::string text = Decompile(bytes);
        EXPECT_EQ(Compile(text), bytes) << text;
    }
}

TEST(LayoutCompiler, WritesTheFieldsItIsGiven)
{
    const std::string bytes = Compile(
        "container {\n version 6\n title \"T\"\n viewType 3\n controlID 0x1234\n"
        " child {\n  classID 267\n  title \"a\\\"b\\\\c\\x7F\"\n  imageArea -1 2 3 4\n  extensionCount 1\n }\n}\n");
    layoutbytes::Bytes expected;
    layoutbytes::Bytes header;
    // The fixed part of the header is 1 + 3 + 1 + 29 + 2 + 34 = 70 bytes, so the control ID that
    // follows lies at offset 70.
    header.U8(6).Fill(3).U8(3).Fill(29).U16(1).Fill(34);  // view type at 4, child count at 34
    expected.Raw(header.str()).U16(0x1234).Counted("T").Fill(9);
    expected.U16(267).Fill(50).Rect(-1, 2, 3, 4).Fill(21).U16(0);
    // The escapes in the text become single characters: a quote, a backslash and the byte 7F. The
    // extension count of 1 is followed by 500 filler bytes.
    expected.Counted("a\"b\\c\x7F").Fill(6).U16(1).Fill(500);
    EXPECT_EQ(bytes, expected.str());
}

TEST(LayoutCompiler, RefusesBadTextsWithTheLineAndTheReason)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "1: a layout begins with 'container {'"},
        {"child {\n}\n", "1: a layout begins with 'container {'"},
        {"container\n", "2: '{' expected after 'container'"},
        {"container {\n title \"x\"\n", "1: container block without its closing '}'"},
        {"container {\n colour 3\n}\n", "2: unknown container field 'colour'"},
        {"container {\n title \"a\"\n title \"b\"\n}\n", "3: title given twice"},
        {"container {\n viewType 256\n}\n", "2: viewType 256 out of range 0..255"},
        {"container {\n cellHeight -40000\n}\n", "2: cellHeight -40000 out of range -32768..32767"},
        {"container {\n imageArea 1 2 3\n}\n", "3: imageArea wants a number"},
        {"container {\n viewType \"2\"\n}\n", "2: viewType wants a number"},
        {"container {\n title 5\n}\n", "2: title wants a quoted string"},
        {"container {\n title \"open\n}\n", "2: string without its closing quote"},
        {"container {\n title \"\\q\"\n}\n", "2: unknown escape \\q (use \\\\, \\\" or \\xHH)"},
        {"container {\n title \"\\x00\"\n}\n", "2: a string cannot hold a zero byte"},
        {"container {\n viewType 12ab\n}\n", "2: malformed number '12a'"},
        {"container {\n filter \"123456789012345\"\n}\n", "2: filter of 15 characters; the field holds 14"},
        {"container {\n version 4\n controlID 3\n}\n", "3: controlID is not stored in version 4 records"},
        {"container {\n version 2\n child {\n  restrictedOp 1\n }\n}\n",
         "4: restrictedOp is not stored in version 2 records"},
        {"container {\n version 5\n child {\n  extensionCount 1\n }\n}\n",
         "4: extensionCount is not stored in version 5 records"},
        {"container {\n version 7\n reserved608 1\n}\n", "3: reserved608 is not stored in version 7 records"},
        {"container {\n child {\n }\n version 5\n}\n", "4: version comes before the first child"},
        {"container {\n persistentChildCount 3\n}\n", "2: persistentChildCount is counted from the child blocks"},
        {"container {\n child {\n  classID 32\n }\n}\n",
         "2: a child container without a file is followed by its header: give it a container block"},
        {"container {\n child {\n  classID 267\n  container {\n  }\n }\n}\n",
         "4: an inline container needs a child classID with bit 0x20, given before it"},
        {"container {\n child {\n  classID 32\n  file \"X.FLR\"\n  container {\n  }\n }\n}\n",
         "5: a child container with a file has no inline header"},
        {"container {\n child {\n  classID 33\n  container {\n   child {\n   }\n  }\n }\n}\n",
         "5: the children of this container are not inline: its class is not the class of the container it is in"},
        {"container {\n child {\n  classID 32\n  container {\n   loadClassID 3\n  }\n }\n}\n",
         "5: loadClassID belongs to the outermost container"},
        {"container {\n}\ncontainer {\n}\n", "3: text after the container block"},
        {"container {\n title \"x\" @\n}\n", "2: unexpected character '@'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_TRUE(Compile(c.text, &error).empty());
        // The whole message is compared, so rewording one in the parser means changing it here
        // too.
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // One character more than the field holds, built here to spare a very long literal in the
    // table.
    const std::string longTitle = "container {\n child {\n  classID 267\n  title \"" + std::string(145, 'x') + "\"\n }\n}\n";
    EXPECT_TRUE(Compile(longTitle, &error).empty());
    EXPECT_EQ(error, "4: title of 145 characters; the field holds 144");
}

TEST(LayoutCompiler, RefusesContainersNestedTooDeep)
{
    std::string text = "container {\n";
    // The loop runs once more than the limit, so the containers inside the outermost one alone
    // already exceed it.
    for (int i = 0; i <= QK_LAYOUT_MAX_DEPTH; ++i)
        text += "child {\nclassID 32\ncontainer {\n";
    text += std::string("}\n") + std::string((QK_LAYOUT_MAX_DEPTH + 1) * 2, '}') + "}\n";
    std::string error;
    EXPECT_TRUE(Compile(text, &error).empty());
    // Only part of the message is looked for, which leaves the line number open. The 32 is written
    // out and must be changed together with QK_LAYOUT_MAX_DEPTH.
    EXPECT_NE(error.find("containers nested deeper than 32"), std::string::npos) << error;
}

// Runs a tool of the build with its error output captured; the exit code.
int RunTool(const std::string& command, std::string* output)
{
    // Error output joins standard output, so one string holds both. The command goes through the
    // shell as it stands, so its paths must not need quoting.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    output->clear();
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output->append(buffer, n);
    const int status = ::pclose(pipe);
    // A tool ended by a signal has no exit code and gives -1, so a crash is never taken for an
    // ordinary refusal with code 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LayoutCompiler, ToolsReportTheFileTheLineAndTheReason)
{
    const fs::path folder = fs::temp_directory_path() / ("layoutc-" + std::to_string(::getpid()));
    // The process ID in the name keeps test runs at the same time out of each other's files.
    fs::create_directories(folder);
    const fs::path bad = folder / "bad.flt";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the tool starts.
    std::ofstream(bad) << "container {\n  version 6\n  viewType 300\n}\n";
    const fs::path out = folder / "bad.flr";
    std::string output;
    EXPECT_EQ(RunTool("../bin/layoutc " + bad.string() + " " + out.string(), &output), 1);
    EXPECT_EQ(output, bad.string() + ":3: viewType 300 out of range 0..255\n");
    // A refused text must not leave an output file behind.
    EXPECT_FALSE(fs::exists(out));

    const fs::path good = fs::path(VOK_TEST_DATA) / "layouts" / "nested.flt";
    ASSERT_EQ(RunTool("../bin/layoutc " + good.string() + " " + out.string(), &output), 0) << output;
    ASSERT_EQ(RunTool("../bin/layoutdc " + out.string(), &output), 0);
    EXPECT_EQ(output, WithoutComments(ReadWhole(good)));

    // A file cut short, or with bytes after its records, is not decompiled.
    const std::string bytes = ReadWhole(out);
    // The good bytes stay in memory while the same file is rewritten twice: first without its last
    // byte, then whole with two more, which the message must count.
    std::ofstream(out, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 1);
    EXPECT_EQ(RunTool("../bin/layoutdc " + out.string(), &output), 1);
    std::ofstream(out, std::ios::binary | std::ios::trunc) << bytes << "xy";
    EXPECT_EQ(RunTool("../bin/layoutdc " + out.string(), &output), 1);
    EXPECT_EQ(output, out.string() + ": 2 bytes after the last record\n");
    fs::remove_all(folder);
}

}  // namespace
