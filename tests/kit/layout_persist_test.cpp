// Objects writing their child records and containers reading their headers, in a
// kit session.
#include <cstring>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmStreamMemory.h"
#include "layout_bytes.h"

namespace {

// A writable stream that takes at most `limit` bytes in all, then writes short.
class LimitedStream : public QuelmStream {
public:
    explicit LimitedStream(size_t limit) : m_limit(limit) {}
    // Hands back the count it took, not an error code, so a write that hits the limit looks like a
    // partial write. With a limit of 83, a write of 81 bytes is taken whole, a following one of 6
    // gives 2, and later ones give 0.
    LONG StreamOut(const void* data, UINT count) override
    {
        // The size is capped at the limit before the subtraction because both are unsigned, so the
        // room comes out as zero at worst and cannot wrap round to a huge value.
        const size_t room = m_limit - std::min(m_limit, m_data.size());
        const size_t taken = std::min<size_t>(room, count);
        m_data.append(static_cast<const char*>(data), taken);
        return static_cast<LONG>(taken);
    }
    const std::string& Written() const { return m_data; }

private:
    size_t m_limit;
    std::string m_data;
};

// A container that notes each setter a header reaches, with the value it is given.
class NotingContainer : public QuelmContainer {
public:
    explicit NotingContainer(QuelmSessionMgr* manager)
        : QuelmContainer(32, nullptr, nullptr, manager)
    {}
    // Filled in call order, each note pushed before the base setter runs, so a setter that reaches
    // another noted one appears ahead of it.
    std::vector<std::string> notes;

// Defines an override that notes the setter's name and value and then calls the base class by its
// qualified name, which keeps it from calling itself. std::to_string takes a char as an int, so a
// char of 1 is noted as "1" and not as a character. Returning the base call also compiles where
// Result is void.
#define NOTED(Result, Setter, Type)                                                                                    \
    Result Setter(Type value) override                                                                                 \
    {                                                                                                                  \
        notes.push_back(#Setter " " + std::to_string(value));                                                          \
        return QuelmContainer::Setter(value);                                                                          \
    }
    // The parameter types must match the base class exactly, or override fails to compile. They
    // also decide the text of a note: -2 held in a UINT is noted as 4294967294.
    NOTED(UINT, nSetResourceID, UINT)
    NOTED(int, nSetVersion, int)
    NOTED(ULONG, nSetContainerClassFlags, ULONG)
    NOTED(char, bSetMappedToDirectory, char)
    NOTED(int, nSetWindowType, int)
    NOTED(int, nSetBackgroundType, int)
    NOTED(int, nSetViewType, int)
    NOTED(int, nSetShowIcons, int)
    NOTED(int, nSetShowText, int)
    NOTED(int, nSetSortType, int)
    NOTED(int, nSetBorderStyle, int)
    NOTED(char, bSetSortAscending, char)
    NOTED(int, nSetUseDefaultPaths, int)
    NOTED(char, bSetMultipleSelection, char)
    NOTED(char, bSetFocusable, char)
    NOTED(char, bSetReplaceOnOpening, char)
    NOTED(char, bSetVirtualContainer, char)
    NOTED(int, nSetTotalSearchSpecs, int)
    NOTED(int, nSetTotalPersistantObjects, int)
    NOTED(int, nSetCellHeight, int)
    NOTED(int, nSetCellWidth, int)
    NOTED(int, nSetLeftMargin, int)
    NOTED(int, nSetTopMargin, int)
    NOTED(int, nSetRightMargin, signed char)
    NOTED(void, nSetVscrollPos, int)
    NOTED(int, nSetVscrollInc, int)
    NOTED(int, nSetVscrollMax, int)
    NOTED(int, nSetHscrollPos, int)
    NOTED(int, nSetHscrollInc, int)
    NOTED(int, nSetHscrollMax, int)
    NOTED(int, nSetBottomMargin, signed char)
    NOTED(int, nSetBackgroundColor, int)
    NOTED(int, nSetFont, int)
    NOTED(UINT, nSetControlID, UINT)
#undef NOTED
    void SetTitle(char* text) override
    {
        // The text is appended to a std::string, so it must not be null. The same holds for the
        // other text setters below.
        notes.push_back(std::string("SetTitle ") + text);
        QuelmContainer::SetTitle(text);
    }
    using QuelmContainer::SetTitle;
    void SetFilter(const char* text) override
    {
        notes.push_back(std::string("SetFilter ") + text);
        QuelmContainer::SetFilter(text);
    }
    void SetImageFile(char* text) override
    {
        notes.push_back(std::string("SetImageFile ") + text);
        QuelmContainer::SetImageFile(text);
    }
    void SetWorkingDirectory(char* text) override
    {
        notes.push_back(std::string("SetWorkingDirectory ") + text);
        QuelmContainer::SetWorkingDirectory(text);
    }
    // An empty spec still gets its separators, so a note shows two spaces where a spec is missing,
    // as in "C:\DATA\*.* 1  0  0  0  0".
    void SetSearchSpecs(const char* s1, int k1, const char* s2, int k2, const char* s3, int k3, const char* s4, int k4,
                        const char* s5, int k5) override
    {
        notes.push_back("SetSearchSpecs " + std::string(s1) + " " + std::to_string(k1) + " " + s2 + " " +
                        std::to_string(k2) + " " + s3 + " " + std::to_string(k3) + " " + s4 + " " + std::to_string(k4) +
                        " " + s5 + " " + std::to_string(k5));
        QuelmContainer::SetSearchSpecs(s1, k1, s2, k2, s3, k3, s4, k4, s5, k5);
    }
    RECT* rcSetImageArea(RECT* area) override
    {
        notes.push_back("rcSetImageArea " + std::to_string(area->left) + "," + std::to_string(area->top) + "," +
                        std::to_string(area->right) + "," + std::to_string(area->bottom));
        return QuelmContainer::rcSetImageArea(area);
    }
    void AssignImage() override
    {
        notes.push_back("AssignImage");
        QuelmContainer::AssignImage();
    }
};

// Gives the tests containers without a parent and a round trip for child records: Written turns an
// object into bytes, and ReadBack turns those bytes into a record to compare.
class LayoutPersist : public KitSessionTest {
protected:
    void TearDown() override
    {
        // The containers go before the base fixture is torn down, as they were made within its
        // session. Only those handed out by Top are in the list; a test that calls NewContainer
        // itself does not get them deleted here.
        for (QuelmContainer* c : m_tops)
            delete c;
        KitSessionTest::TearDown();
    }

    // A container without a parent, deleted with the test.
    QuelmContainer* Top()
    {
        m_tops.push_back(NewContainer());
        return m_tops.back();
    }

    // The object's record writer, also for a container, whose own StreamOut writes nothing.
    std::string Written(QuelmObject* object)
    {
        QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, 256);
        // The qualified name skips virtual dispatch, so a container's override is not used. EXPECT
        // stands here because ASSERT can only be used in a function that returns void.
        EXPECT_EQ(object->QuelmObject::StreamOut(&stream), 0);
        // The length is passed along because a record holds zero bytes, at which a plain C string
        // would end. The bytes are copied out before the stream goes out of scope.
        return std::string(stream.pGetData(), static_cast<size_t>(stream.lGetStreamSize()));
    }

    // Parses the bytes as version 6 and also checks that the read ended exactly at their end, so a
    // record with stray or missing bytes fails here even if its fields look right.
    QkChildRecord ReadBack(const std::string& bytes)
    {
        QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
        QkChildRecord child;
        EXPECT_EQ(QkReadChildRecord(&stream, 6, &child), 0);
        EXPECT_EQ(stream.Tell(), static_cast<LONG>(bytes.size()));
        return child;
    }

    std::vector<QuelmContainer*> m_tops;
};

// Gives nearly every field a value of its own, so that two fields swapped in the writer or the
// reader show up. Some values are wider than 16 bits on purpose, to pin down how they are cut.
TEST_F(LayoutPersist, WritesAnObjectAsAVersion6ChildRecord)
{
    QuelmContainer* parent = Top();
    QuelmObject* child = NewChild(parent, "Notes");
    child->nSetControlID(0x12345);  // low 16 bits stored
    child->nSetGroupID(-2);
    child->nSetResponderMessage(0x4CA);
    // Only the low word reaches the record: 0x10005 is read back as 5.
    child->nSetState(0x10005);
    child->nSetStyle(0x904);
    child->nSetResponderControlID(7);
    child->nSetIconIndex(3);
    child->nSetGroupOrder(4);
    child->uSetTitleAlignment(0x21);
    child->cSetGeometryHint(2);
    child->lSetResponderParam1(-5);
    child->lSetResponderParam2(99);
    // The areas hold wider coordinates than the record does. The right edge of 70000 is stored as
    // 70000 - 65536 = 4464, while -10 fits and keeps its sign.
    RECT desired = {1, 2, 33, 34}, desiredTitle = {0, 36, 40, 50}, image = {-10, 20, 70000, 52}, title = {4, 54, 60, 70};
    child->rcSetDesiredImageArea(&desired);
    child->rcSetDesiredTitleArea(&desiredTitle);
    child->rcSetImageArea(&image);
    child->rcSetTitleArea(&title);
    child->nSetOpenMethod(-1);
    child->nSetPositionMethod(3);
    // 0x18008 loses its top bit to the 16-bit word, and the 0x8008 left over reads back as the
    // negative number -32760.
    child->nSetRestrictedOp(0x18008);
    child->SetParams(const_cast<char*>("-p"));
    child->SetWorkingDirectory(const_cast<char*>("C:\\WORK"));
    child->SetObjectLink(const_cast<char*>("link"));
    child->SetSoundFile(const_cast<char*>("s.wav"));

    // The sum below lists the strings in file order: title, file, params, working directory, image
    // file, object link and sound file. Each takes one length byte plus its text, so an empty one
    // still costs a byte. The total here is 115.
    const std::string bytes = Written(child);
    // 81 + restricted word + strings + extension count.
    ASSERT_EQ(bytes.size(), 81u + 2 + (1 + 5) + 1 + (1 + 2) + (1 + 7) + 1 + (1 + 4) + (1 + 5) + 2);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
    const QkChildRecord back = ReadBack(bytes);
    const OBJECTCTR_fstrUCT& r = back.record;
    EXPECT_EQ(r.classID, 267);
    EXPECT_EQ(r.controlID, 0x2345);
    EXPECT_EQ(r.groupID, -2);
    EXPECT_EQ(r.responderMessage, 0x4CA);
    EXPECT_EQ(r.state, 5);
    EXPECT_EQ(r.style, 0x904);
    EXPECT_EQ(r.responderControlID, 7);
    EXPECT_EQ(r.iconIndex, 3);
    EXPECT_EQ(r.groupOrder, 4);
    EXPECT_EQ(r.titleAlignment, 0x21);
    // The test never sets this field, so it is compared with whatever the object itself reports.
    EXPECT_EQ(r.fieldSpecifier, static_cast<uint8_t>(child->cGetFieldSpecifier()));
    EXPECT_EQ(r.geometryHint, 2);
    EXPECT_EQ(r.responderParam1, -5);
    EXPECT_EQ(r.responderParam2, 99);
    EXPECT_EQ(r.desiredImageArea.right, 33);
    EXPECT_EQ(r.desiredTitleArea.top, 36);
    EXPECT_EQ(r.imageArea.left, -10);
    EXPECT_EQ(r.imageArea.right, static_cast<int16_t>(70000));  // low 16 bits
    EXPECT_EQ(r.titleArea.bottom, 70);
    EXPECT_EQ(r.openMethod, -1);
    EXPECT_EQ(r.positionMethod, 3);
    EXPECT_EQ(back.restrictedOp, static_cast<int16_t>(0x8008));
    EXPECT_EQ(back.extensionCount, 0);
    EXPECT_STREQ(r.title, "Notes");
    EXPECT_STREQ(r.params, "-p");
    EXPECT_STREQ(r.workingDirectory, "C:\\WORK");
    EXPECT_STREQ(r.objectLink, "link");
    EXPECT_STREQ(r.soundFile, "s.wav");
}

// Each text is longer than its field, and one byte of the field is kept for the terminator: 300
// characters of title become 144, 1500 of params become 1023 and 400 of sound file become 120.
// ReadBack also proves that the cut strings leave the record well formed.
TEST_F(LayoutPersist, CutsLongTextsAtTheirFieldsAndWritesLongParams)
{
    QuelmObject* child = NewChild(Top(), std::string(300, 't').c_str());
    child->SetParams(const_cast<char*>(std::string(1500, 'p').c_str()));
    child->SetSoundFile(const_cast<char*>(std::string(400, 's').c_str()));
    const QkChildRecord back = ReadBack(Written(child));
    EXPECT_EQ(std::string(back.record.title), std::string(144, 't'));
    EXPECT_EQ(std::string(back.record.params), std::string(1023, 'p'));
    EXPECT_EQ(std::string(back.record.soundFile), std::string(120, 's'));
}

// The scroll position of the parent is added to the stored area: left 10 + 30 = 40, top 20 + 50 =
// 70, right 110 + 30 = 140 and bottom 220 + 50 = 270.
TEST_F(LayoutPersist, StoresChildContainersInTheirParentsUnscrolledCoordinates)
{
    QuelmContainer* parent = Top();
    QuelmContainer* child = NewContainer(parent);
    RECT area = {10, 20, 110, 220};
    child->rcSetImageArea(&area);
    parent->nSetHscrollPos(30);
    parent->nSetVscrollPos(50);
    // Stops the test if the setter did not keep the value, since the sums below would then mean
    // nothing.
    ASSERT_EQ(parent->nGetVscrollPos(), 50);
    // The second pass shows that writing does not move the child itself. If the shift stayed in
    // the child's area, left would come out as 70 the second time.
    for (int pass = 0; pass < 2; ++pass) {
        const QkChildRecord back = ReadBack(Written(child));
        EXPECT_EQ(back.record.imageArea.left, 40);
        EXPECT_EQ(back.record.imageArea.top, 70);
        EXPECT_EQ(back.record.imageArea.right, 140);
        EXPECT_EQ(back.record.imageArea.bottom, 270);
    }
    EXPECT_EQ(child->rcGetImageArea()->left, 10);
    EXPECT_EQ(child->rcGetImageArea()->top, 20);

    // A plain object in the same parent is stored as it is.
    QuelmObject* plain = NewChild(parent, "plain");
    plain->rcSetImageArea(&area);
    EXPECT_EQ(ReadBack(Written(plain)).record.imageArea.left, 10);
}

// The flags act on two paths separately. With 1 or 2 the file is cut to its name wherever it lies;
// with 4 or 8 the image is cut only when it lies under the data path, compared without regard to
// case and also from a subdirectory. A path with no name after its last backslash, such as "A:\",
// is kept whole.
TEST_F(LayoutPersist, ReducesPathsStoredRelativeToTheKitPaths)
{
    resources->szSetDataPath("C:\\KIT\\DATA\\");
    struct Case {
        const char* file;
        const char* image;
        // Bits that can be combined: 5 is 1 and 4 together and reduces both paths in the last
        // case.
        int flags;
        const char* storedFile;
        const char* storedImage;
    } cases[] = {
        {"D:\\DATA\\NOTES.TXT", "", 1, "NOTES.TXT", ""},
        {"D:\\DATA\\NOTES.TXT", "", 2, "NOTES.TXT", ""},
        {"D:\\DATA\\NOTES.TXT", "", 0, "D:\\DATA\\NOTES.TXT", ""},
        {"A:\\", "", 1, "A:\\", ""},
        {"", "c:\\kit\\data\\PIC.BMP", 4, "", "PIC.BMP"},
        {"", "C:\\KIT\\DATA\\SUB\\PIC.BMP", 8, "", "PIC.BMP"},
        {"", "C:\\OTHER\\PIC.BMP", 4, "", "C:\\OTHER\\PIC.BMP"},
        {"", "C:\\KIT\\DATA\\PIC.BMP", 1, "", "C:\\KIT\\DATA\\PIC.BMP"},
        {"D:\\X\\A.TXT", "C:\\KIT\\DATA\\P.BMP", 5, "A.TXT", "P.BMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.image + " " + std::to_string(c.flags));
        QuelmObject* child = NewChild(Top(), "x");
        // File, image and flags are all set before the record is written, and the expected values
        // are those in the record, not the ones the object holds.
        child->SetFile(const_cast<char*>(c.file));
        child->SetImageFile(const_cast<char*>(c.image));
        child->nSetUseDefaultPaths(c.flags);
        const QkChildRecord back = ReadBack(Written(child));
        EXPECT_STREQ(back.record.file, c.storedFile);
        EXPECT_STREQ(back.record.imageFile, c.storedImage);
    }
}

// With a null argument the object's own stream is tried first and its parent's after that. The
// stream sizes show which one was used.
TEST_F(LayoutPersist, ChoosesTheObjectsStreamThenItsParents)
{
    QuelmContainer* parent = Top();
    QuelmObject* child = NewChild(parent, "x");
    EXPECT_EQ(child->StreamOut(nullptr), 0);  // no stream anywhere: nothing to do

    auto* shared = new QuelmStreamHugeMemory(QUELM_STREAM_HUGEMEMORY, 64);
    parent->pSetStream(shared);
    EXPECT_EQ(child->StreamOut(nullptr), 0);
    // The size of one record, used below as the measure: the parent's stream must stay at this
    // size once the child has a stream of its own.
    const LONG once = shared->lGetStreamSize();
    EXPECT_GT(once, 81);

    auto* own = new QuelmStreamHugeMemory(QUELM_STREAM_HUGEMEMORY, 64);
    child->pSetStream(own);
    EXPECT_EQ(child->StreamOut(nullptr), 0);
    EXPECT_EQ(own->lGetStreamSize(), once);
    EXPECT_EQ(shared->lGetStreamSize(), once);
}

// A short write gives -1 wherever in the record it happens. What follows depends on whose stream
// it was: one passed by the caller is left alone, while one found on the object or its parent is
// closed and forgotten.
TEST_F(LayoutPersist, ReportsShortWritesAndDropsTheStreamItClosed)
{
    QuelmContainer* parent = Top();
    QuelmObject* child = NewChild(parent, "Title");
    // Measured with a stream that takes everything, so the limits below stay right if the defaults
    // of a new child change.
    const size_t whole = Written(child).size();
    // The fixed part written short: a caller's stream stays the caller's.
    for (size_t limit : {size_t(0), size_t(80)}) {
        LimitedStream given(limit);
        EXPECT_EQ(child->StreamOut(&given), -1);
        // Everything up to the limit arrived, so a limit of 80 cuts the 81-byte fixed part by a
        // single byte.
        EXPECT_EQ(given.Written().size(), limit);
    }
    // Short anywhere after it: reported, nothing closed.
    for (size_t limit : {size_t(81), size_t(83), size_t(85), whole - 1}) {
        SCOPED_TRACE(limit);
        LimitedStream given(limit);
        EXPECT_EQ(child->StreamOut(&given), -1);
    }
    LimitedStream enough(whole);
    EXPECT_EQ(child->StreamOut(&enough), 0);

    // The object's own stream, and then its parent's, are closed and let go of.
    child->pSetStream(new LimitedStream(10));
    // Ten bytes cannot hold the fixed part, so the very first write falls short and the stream is
    // given up.
    EXPECT_EQ(child->StreamOut(nullptr), -1);
    EXPECT_EQ(child->pGetStream(), nullptr);
    parent->pSetStream(new LimitedStream(10));
    // The child lost its own stream above, so this call falls through to the parent's, and it is
    // the parent that must let go of it.
    EXPECT_EQ(child->StreamOut(nullptr), -1);
    EXPECT_EQ(parent->pGetStream(), nullptr);
    EXPECT_EQ(child->StreamOut(nullptr), 0);  // nothing left to write to
}

// StreamOut on a container reports success and leaves the stream empty. This is why the Written
// helper calls the base class writer by name.
TEST_F(LayoutPersist, ContainersWriteNoRecordOfTheirOwn)
{
    QuelmContainer* container = NewContainer(Top());
    QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, 64);
    EXPECT_EQ(container->StreamOut(&stream), 0);
    EXPECT_EQ(stream.lGetStreamSize(), 0);
    EXPECT_EQ(container->StreamInline(&stream, nullptr, nullptr), 0);
}

TEST_F(LayoutPersist, ContainerReadsAVersion6Header)
{
    const std::string bytes = layoutbytes::HandWrittenV6();
    QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
    QuelmContainer* c = Top();
    // Set before the load because the working directory expected below, "C:\LAYOUTS\", is the
    // directory part of this path.
    c->SetFile(const_cast<char*>("C:\\LAYOUTS\\HAND.FLR"));
    EXPECT_EQ(c->StreamIn(&stream), 0);
    char text[1024];
    c->GetTitle(text);
    EXPECT_STREQ(text, "Hand made");
    c->GetFilter(text);
    EXPECT_STREQ(text, "*.*");  // the stored filter is replaced
    c->GetImageFile(text);
    EXPECT_STREQ(text, "C:\\PICS\\BACK.BMP");
    c->GetWorkingDirectory(text);
    EXPECT_STREQ(text, "C:\\LAYOUTS\\");
    c->GetSearchSpec(0, text);
    EXPECT_STREQ(text, "C:\\DATA\\*.*");
    EXPECT_EQ(c->nGetVersion(), 6);
    EXPECT_EQ(c->nGetWindowType(), 5);
    EXPECT_EQ(c->bGetMappedToDirectory(), 1);
    // The getter returns an unsigned value, so the cast is needed to see the stored -2 again.
    EXPECT_EQ(static_cast<int>(c->nGetResourceID()), -2);
    EXPECT_EQ(c->nGetViewType(), 3);
    EXPECT_EQ(c->nGetShowIcons(), 2);
    EXPECT_EQ(c->nGetShowText(), 1);
    EXPECT_EQ(c->nGetSortType(), 4);
    EXPECT_EQ(c->nGetBorderStyle(), 1);
    EXPECT_EQ(c->bGetSortAscending(), 1);
    EXPECT_EQ(c->bGetReplaceOnOpening(), 1);
    EXPECT_EQ(c->bGetFocusable(), 1);  // a stored 0 is taken as 1
    EXPECT_EQ(c->bGetMultipleSelection(), 1);
    EXPECT_EQ(c->bGetVirtualContainer(), 0);
    EXPECT_EQ(c->nGetUseDefaultPaths(), 5);
    EXPECT_EQ(c->nGetTotalPersistantObjects(), 3);
    EXPECT_EQ(c->nGetTotalSearchSpecs(), 1);
    EXPECT_EQ(c->nGetCellHeight(), 40);
    EXPECT_EQ(c->nGetCellWidth(), -80);
    EXPECT_EQ(c->nGetLeftMargin(), -4);
    EXPECT_EQ(c->nGetTopMargin(), 6);
    EXPECT_EQ(c->nGetRightMargin(), 7);
    EXPECT_EQ(c->nGetBottomMargin(), -3);
    EXPECT_EQ(c->nGetBackgroundColor(), 12);
    EXPECT_EQ(c->nGetFont(), 3);
    EXPECT_EQ(c->nGetBackgroundType(), 2);
    EXPECT_EQ(c->nGetContainerClassFlags(), static_cast<ULONG>(-16));
    // The control ID is taken as unsigned: read as a signed 16-bit number, 0x9001 would come out
    // negative.
    EXPECT_EQ(c->nGetControlID(), 0x9001u);
    // The stored area ends above 2 (at -200): the area of a new window replaces it.
    EXPECT_EQ(c->rcGetImageArea()->left, 0);
    EXPECT_EQ(c->rcGetImageArea()->top, 0);
    // Only a lower bound is checked, because the size of the replacement is not fixed by the
    // header.
    EXPECT_GE(c->rcGetImageArea()->bottom, 2);
    EXPECT_EQ(c->nGetHscrollPos(), 0);
    EXPECT_EQ(c->nGetVscrollMax(), 0);
    // The stream stands at the first child record and stays the caller's.
    EXPECT_EQ(c->pGetStream(), nullptr);
    EXPECT_GT(stream.Tell(), 70);
}

// A header without an area of its own opens where a new window would, moved 10 pixels
// down and right for every window the session already holds; a stored area stands.
TEST_F(LayoutPersist, HeaderWithoutAnAreaCascadesFromTheRecommendedOne)
{
    QuelmContainer* session = NewContainer();
    // The windows counted for the cascade are those of the session container, so it must be
    // registered with the manager before a header is read.
    manager->pSetSessionContainer(session);
    NewChild(session);
    NewChild(session);
    struct Case {
        // The cases sit on both sides of the limit: a bottom of 1 is replaced and one of 2 is
        // kept. 0xFF38 is -200 as a signed 16-bit word.
        int bottom;
        bool replaced;
    } cases[] = {{0xFF38 /* -200 */, true}, {0, true}, {1, true}, {2, false}, {180, false}};
    for (const Case& k : cases) {
        // A docking frame: its recommended size does not depend on its own area.
        layoutbytes::Bytes b = layoutbytes::VariableHeader(4, 0, 0, 17);
        std::string bytes = b.str();
        // The rectangle's bottom is the last word before the six unread bytes and the flags.
        const size_t at = bytes.size() - 8 - 2;
        bytes[at] = static_cast<char>(k.bottom & 0xFF);
        bytes[at + 1] = static_cast<char>((k.bottom >> 8) & 0xFF);
        bytes += layoutbytes::HeaderStrings().str();
        QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
        QuelmContainer* c = NewContainer(session);
        // Read after the container is made and again in each round, since the number of windows
        // can change from one case to the next. A count of 3 moves the area by 30 pixels each way.
        const int windows = session->nGetTotalObjects();
        ASSERT_EQ(c->StreamInFile(0, &stream), 0) << k.bottom;
        RECT area = *c->rcGetImageArea();
        if (!k.replaced) {
            EXPECT_EQ(area.left, 10);
            EXPECT_EQ(area.top, 20);
            EXPECT_EQ(area.right, 330);
            EXPECT_EQ(area.bottom, k.bottom);
            continue;
        }
        // The rectangle is copied, so that OffsetRect below moves the copy and not the one the
        // container returned.
        RECT expected = *c->rcGetRecommendedImageArea(-1, nullptr, -1, -1, -1);
        OffsetRect(&expected, 10 * windows, 10 * windows);
        EXPECT_TRUE(EqualRect(&area, &expected)) << k.bottom << ": " << area.left << "," << area.top << ","
                                                 << area.right << "," << area.bottom;
    }
}

// A header reaches the container's setters in the order of its fields, the steps of the
// load between them; a stored area stands, a stored filter gives way to "*.*".
TEST_F(LayoutPersist, AHeaderReachesTheSettersInOrder)
{
    layoutbytes::Bytes b = layoutbytes::VariableHeader(6, 3, 0x77, 3);
    std::string bytes = b.str();
    const size_t at = bytes.size() - 8 - 2;  // the area's bottom
    // The header comes with a bottom of -200, which would be replaced on loading. Both bytes are
    // overwritten, as the old high byte would keep the word negative.
    bytes[at] = static_cast<char>(180);
    bytes[at + 1] = 0;
    // The control ID of version 6 and low byte first, so the bytes 01 90 make 0x9001, noted below
    // as 36865.
    bytes += std::string("\x01\x90", 2);  // control ID 0x9001
    bytes += layoutbytes::HeaderStrings().str();
    QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
    NotingContainer c(manager);
    // The notes must start with SetTitle, so this call must not reach a noted setter. The path
    // comes back near the end of the list as the working directory.
    c.SetFile(const_cast<char*>("C:\\LAYOUTS\\HAND.FLR"));
    // The bytes end after the header strings although the header announces 3 children, so success
    // here shows that the child records are not read by this call.
    ASSERT_EQ(c.StreamInFile(0, &stream), 0);
    // The values are those the setters receive, not those in the file: a stored focusable of 0
    // arrives as 1. The scroll setters have no field behind them and are reset to 0 between the
    // right and the bottom margin.
    const std::vector<std::string> expected = {
        "SetTitle Hand made",
        "SetFilter *.TXT",
        "SetImageFile C:\\PICS\\BACK.BMP",
        "nSetResourceID 4294967294",
        "nSetVersion 6",
        "nSetContainerClassFlags 4294967280",
        "bSetMappedToDirectory 1",
        "nSetWindowType 5",
        "nSetBackgroundType 2",
        "nSetViewType 3",
        "nSetShowIcons 2",
        "nSetShowText 1",
        "nSetSortType 4",
        "nSetBorderStyle 1",
        "bSetSortAscending 1",
        "nSetUseDefaultPaths 5",
        "bSetMultipleSelection 1",
        "bSetFocusable 1",
        "bSetReplaceOnOpening 1",
        "bSetVirtualContainer 0",
        "nSetTotalSearchSpecs 1",
        "nSetTotalPersistantObjects 3",
        "nSetCellHeight 40",
        "nSetCellWidth -80",
        "nSetLeftMargin -4",
        "nSetTopMargin 6",
        "nSetRightMargin 7",
        "nSetVscrollPos 0",
        "nSetVscrollInc 0",
        "nSetVscrollMax 0",
        "nSetHscrollPos 0",
        "nSetHscrollInc 0",
        "nSetHscrollMax 0",
        "nSetBottomMargin -3",
        "nSetBackgroundColor 12",
        "nSetFont 3",
        "SetSearchSpecs C:\\DATA\\*.* 1  0  0  0  0",
        "nSetControlID 36865",
        "rcSetImageArea 10,20,330,180",
        "SetFilter *.*",
        "SetWorkingDirectory C:\\LAYOUTS\\",
        "AssignImage",
    };
    // Joins the notes one to a line, so that a failure prints a difference by lines instead of two
    // long vectors.
    auto lines = [](const std::vector<std::string>& notes) {
        std::string text;
        for (const std::string& note : notes)
            text += note + "\n";
        return text;
    };
    EXPECT_EQ(lines(c.notes), lines(expected));
}

TEST_F(LayoutPersist, ContainerReadsAVersion2Header)
{
    const std::string bytes = layoutbytes::HandWrittenV2();
    QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
    QuelmContainer* c = Top();
    // Set beforehand to show that loading a header without a control ID leaves the old one in
    // place.
    c->nSetControlID(44);
    EXPECT_EQ(c->StreamInFile(0, &stream), 0);
    // The fixed header is 1391 bytes long, so the stream now stands at the first child record and
    // none has been read.
    EXPECT_EQ(stream.Tell(), 1391);
    char text[1024];
    c->GetTitle(text);
    EXPECT_STREQ(text, "Old layout");
    EXPECT_EQ(c->nGetVersion(), 2);
    EXPECT_EQ(c->nGetViewType(), 11);
    EXPECT_EQ(c->bGetMultipleSelection(), 0);  // tree views select one child
    EXPECT_EQ(static_cast<int>(c->nGetResourceID()), -1);
    EXPECT_EQ(c->nGetRightMargin(), -2);
    EXPECT_EQ(c->nGetBackgroundColor(), 20);
    EXPECT_EQ(c->nGetControlID(), 44u);  // no control ID before version 5
    EXPECT_EQ(c->nGetTotalPersistantObjects(), 3);
}

TEST_F(LayoutPersist, ContainerRefusesShortHeaders)
{
    const std::string six = layoutbytes::HandWrittenV6();
    const std::string two = layoutbytes::HandWrittenV2();
    // The cuts fall at several places in the version 6 header and one byte before the end of the
    // 1391-byte version 2 header. The last case has no bytes at all.
    for (const std::string& bytes : {six.substr(0, 69), six.substr(0, 71), six.substr(0, 80), two.substr(0, 1390),
                                     std::string()}) {
        SCOPED_TRACE(bytes.size());
        QuelmStreamMemory stream(bytes.data(), static_cast<UINT>(bytes.size()));
        // A new container for each case, so a child count of 0 shows that this very load applied
        // nothing.
        QuelmContainer* c = Top();
        EXPECT_EQ(c->StreamInFile(0, &stream), -1);
        EXPECT_EQ(c->nGetTotalPersistantObjects(), 0);  // nothing applied
        EXPECT_EQ(c->StreamIn(&stream), 0);  // which StreamIn does not report
    }
    // A huge-memory stream answers -1 at its end.
    QuelmStreamHugeMemory empty(QUELM_STREAM_HUGEMEMORY, 64);
    QuelmContainer* c = Top();
    OBJECTCTR_fstrUCT record;
    // The two struct readers answer 0 bytes here and do not pass the -1 on; it is StreamInFile
    // that turns the missing header into an error.
    EXPECT_EQ(c->StreamInObjectCtrlStruct(&empty, &record), 0);
    CONTAINERCTR_fstrUCT header;
    EXPECT_EQ(c->StreamInContainerCtrlStruct(&empty, &header), 0);
    EXPECT_EQ(c->StreamInFile(0, &empty), -1);
    EXPECT_EQ(c->StreamInFile(0, nullptr), -1);
}

// With no stream given, StreamIn opens the container's file itself. A file that is not set or not
// found gives -1, and in every case no stream is left on the container afterwards.
TEST_F(LayoutPersist, ContainerStreamInOpensItsOwnFile)
{
    QuelmContainer* c = Top();
    EXPECT_EQ(c->StreamIn(nullptr), -1);  // no stream and no file
    c->SetFile(const_cast<char*>(WindowsPath("MISSING.FLR").c_str()));
    EXPECT_EQ(c->StreamIn(nullptr), -1);
    EXPECT_EQ(c->pGetStream(), nullptr);

    WriteFile("HAND.FLR", layoutbytes::HandWrittenV6());
    c->SetFile(const_cast<char*>(WindowsPath("HAND.FLR").c_str()));
    EXPECT_EQ(c->StreamIn(nullptr), 0);
    EXPECT_EQ(c->pGetStream(), nullptr);  // closed again
    char text[1024];
    c->GetTitle(text);
    EXPECT_STREQ(text, "Hand made");
}

}  // namespace
