// Loading a container: the header of its layout file, its persistent children, and
// the children made from its search specs, a directory listing in time slices.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmChildFields.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmExceptionMgr.h"
#include "kit/QuelmFactories.h"
#include "kit/QuelmFileMgr.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmRecordFields.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmTextUtil.h"
#include "kit/QuelmVocabulary.h"

namespace {

// Builds a container in two passes. LoadHeader opens the layout file, reads only its header and
// closes it again; Fill then replaces the children, first from the layout's child records and then
// from the search specs. The record fill recurses into child containers, whose headers and records
// either continue in the same stream or sit in files of their own. Two process-wide values bound
// that recursion: the list of files in load and the fill depth. A directory listing that outlasts
// its first slice stays stored as the container's find object, and FillIncrementally resumes it on
// later calls.
constexpr int kTextSize = 1024;
constexpr int kPathSize = 145;
constexpr int kFindItemLimit = 500;
constexpr int kFindTimeSlice = 300;
// Limits only the first slice, run inside FillWithSearchSpec; later slices use the time slice held
// by the find object.
constexpr DWORD kFirstSliceMs = 5;
// Distinct from the -1 of a failed search, so a caller can tell an unsupported kind from one that
// went wrong.
constexpr int kUnknownSearchSpec = -14;
// Layouts that load layouts: how deep a chain of nested layout files may go.
constexpr size_t kMaxLayoutNesting = 16;

// The layout files being loaded, outermost first, upper-cased; a file that appears
// twice names itself through its children.
std::vector<std::string>& LayoutsInLoad()
{
    static std::vector<std::string> files;
    return files;
}

// How many child-record fills are running inside one another.
int& FillDepth()
{
    // Counts fills that read a stream handed to them as well as those that open a file. Inline
    // containers have no file name to put in the list of layouts, so this counter is what stops a
    // deep chain of them.
    static int depth = 0;
    return depth;
}

class FillLevel {
public:
    FillLevel() { ++FillDepth(); }
    ~FillLevel() { --FillDepth(); }
    FillLevel(const FillLevel&) = delete;
    FillLevel& operator=(const FillLevel&) = delete;
    // The level counts itself on construction, so with a limit of 16 the sixteenth nested fill
    // still runs and the seventeenth is refused.
    bool TooDeep() const { return FillDepth() > static_cast<int>(kMaxLayoutNesting); }
};

// Scope guard for one entry in the list of layouts. Entries are removed from the back, so guards
// must end in the reverse order of their creation, and copying is disabled because a copy would
// remove a second entry.
class LayoutInLoad {
public:
    explicit LayoutInLoad(const std::string& file)
    {
        std::vector<std::string>& files = LayoutsInLoad();
        // The comparison is exact, so callers pass the upper-cased name. If A.FLR holds B.FLR and
        // B.FLR holds A.FLR, the inner request finds A.FLR still listed by the outer fill and is
        // refused.
        m_refused = files.size() >= kMaxLayoutNesting || std::find(files.begin(), files.end(), file) != files.end();
        if (!m_refused)
            files.push_back(file);
    }
    ~LayoutInLoad()
    {
        // A refused guard added nothing; removing an entry here would drop the one belonging to an
        // outer load.
        if (!m_refused)
            LayoutsInLoad().pop_back();
    }
    LayoutInLoad(const LayoutInLoad&) = delete;
    LayoutInLoad& operator=(const LayoutInLoad&) = delete;
    bool Refused() const { return m_refused; }

private:
    bool m_refused = false;
};

bool FileStreamFailedToOpen(QuelmStream* stream)
{
    // Streams of other types have no open state to ask about and count as usable.
    if (stream->uGetStreamType() != QUELM_STREAM_FILE)
        return false;
    auto* file = dynamic_cast<QuelmStreamFile*>(stream);
    return file && !file->bIsOpen();
}

// The name shown in error reports: a working copy under its real extension.
std::string ReportedName(const std::string& file)
{
    std::string name = file;
    if (name.size() >= 4) {
        std::string tail = name.substr(name.size() - 4);
        // The suffixes are matched in upper case, which fits the caller's upper-cased file name:
        // MAIN.FL_ is reported as MAIN.FLR, and names under four characters pass through
        // unchanged.
        if (tail == ".FL_")
            name.replace(name.size() - 4, 4, ".FLR");
        else if (tail == ".ZE_")
            name.replace(name.size() - 4, 4, ".ZEM");
    }
    return name;
}

// A null rectangle counts as unset, and so does one whose coordinates are all zero or negative.
bool AnyCoordinateAboveZero(const RECT* r) { return r && (r->left > 0 || r->top > 0 || r->right > 0 || r->bottom > 0); }

}  // namespace

// ---------------------------------------------------------------------------------
// Headers

int QuelmContainer::LoadHeader(char* name)
{
    // A null name loads nothing: there is no file to read.
    if (!name)
        return -1;
    // Both copies are taken before any child is deleted, and name is not read again afterwards.
    // The upper-cased copy serves the guard and the open call, while the container keeps the
    // spelling it was given.
    const std::string given(name);
    const std::string upper = QuelmTextUtil::Upper(given);
    LayoutInLoad guard(upper);
    // A refusal comes before anything is changed, so the container keeps its children and its file
    // name. Failures further down happen after the children are gone.
    if (guard.Refused())
        return -1;

    CloseAutoOpenChildren();
    DeleteChildren();

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    char copy[kPathSize] = {};
    QuelmTextUtil::CopyBounded(copy, upper, sizeof copy);
    QuelmStream* stream = pSetStream(resources ? resources->OpenFolderFile(copy, 0, 0) : nullptr);
    // The new name is stored even when the open failed, so after that kind of -1 the container
    // already carries the requested file.
    SetFile(const_cast<char*>(given.c_str()));
    if (!stream)
        return -1;
    if (FileStreamFailedToOpen(stream)) {
        pSetStream(resources->CloseFolderFile(stream));
        return -1;
    }
    // A header that cannot be read whole is a failed load, not an empty container.
    const int read = StreamInFile(stream->uGetFileType(), stream);
    // These two steps run even after a short header read, and the stream is closed on both
    // outcomes. The guard ends with this function, which lets a following Fill list the same file
    // again.
    SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    nSetFont(GetRecommendedFontForContainer());
    pSetStream(resources->CloseFolderFile(stream));
    return read == 0 ? 0 : -1;
}

// Reads the header into a scratch container and copies back just the persistent count and the
// title. This container's children and stream are not touched, and a failed load changes none of
// its fields.
int QuelmContainer::ReLoadHeader(char* name)
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    QuelmContainer* temporary =
        factory ? QkAsContainer(factory->NewObject(QK_CLASSID_CONTAINER, "", pGetSessionContainer(), nullptr)) : nullptr;
    // Without a container to read into, this one keeps what it has.
    if (!temporary)
        return -1;
    const int loaded = temporary->LoadHeader(name);
    if (loaded == 0) {
        nSetTotalPersistantObjects(temporary->nGetTotalPersistantObjects());
        nSetSortType(1);
        char title[kTextSize] = {};
        temporary->GetTitle(title);
        SetTitle(title);
    }
    // Set on success and failure alike, and before the delete, so the scratch container goes away
    // without a window type and marked never to be written to disk.
    temporary->nSetWindowType(0);
    temporary->bSetNeverWriteToDisk(1);
    delete temporary;
    return loaded;
}

void QuelmContainer::DeleteChildren()
{
    for (QuelmObject* child = pGetFirstChild(); child;) {
        // The sibling link is read before the delete, since the child's memory may not be used
        // after it.
        QuelmObject* next = child->pGetNextSibling();
        delete child;
        child = next;
    }
    // A child that refused to go (it stays linked) still counts.
    int left = 0;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling())
        ++left;
    // With survivors the first-child pointer must stay, or the children still linked would become
    // unreachable.
    if (!left)
        pSetFirstChild(nullptr);
    nSetTotalObjects(left);
    pSetCurrentObject(nullptr);
}

// ---------------------------------------------------------------------------------
// Filling

int QuelmContainer::Fill(QuelmStream* stream)
{
    DeleteChildren();
    // The result of the record fill is dropped: a damaged layout still gets its search spec
    // children, and the caller sees only the search spec result.
    FillWithPersistantObjects(stream);
    return FillFromSearchSpecs();
}

int QuelmContainer::FillFromSearchSpecs()
{
    int result = 0;
    // The stored total is capped at the size of the spec table, so a larger value cannot index
    // past m_searchSpecKinds.
    const int specs = std::min(nGetTotalSearchSpecs(), QK_SEARCH_SPEC_COUNT);
    for (int i = 0; i < specs; ++i) {
        char spec[kTextSize] = {};
        GetSearchSpec(i, spec);
        // Each pass overwrites the result, so the function returns that of the last spec, or 0
        // when there are none.
        result = FillWithSearchSpec(m_searchSpecKinds[i], spec, 0);
    }
    SortChildren(0);
    QuelmContainer* session = pGetSessionContainer();
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (!(child->nGetState() & QUELM_STATE_OPEN))
            continue;
        char file[kTextSize] = {};
        child->GetFile(file);
        // The open flag may come from a stored record or from a kind 14 entry. It survives only if
        // the session has a container opened from that file.
        if (!session || !session->ContainerFromOpenedFile(file))
            child->SetStateFlagOff(QUELM_STATE_OPEN);
    }
    return result;
}

// Makes children from the layout's records. A given stream must already stand at the first record;
// otherwise the container's own stream is used, or its file is opened and the header read first.
// Returns 0 when all records were read, though single objects may have failed to be made, and -1
// on refusal, a failed open or a short read.
int QuelmContainer::FillWithPersistantObjects(QuelmStream* given)
{
    FillLevel level;
    if (level.TooDeep())
        return -1;
    char fileText[kTextSize] = {};
    GetFile(fileText);
    const std::string file = QuelmTextUtil::Upper(fileText);
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmExceptionMgr* errors = pGetQuelmExceptionMgr();
    auto report = [&]() {
        if (errors) {
            std::string name = ReportedName(file);
            errors->ShowErrorMsg(name.data());
        }
    };

    QuelmStream* stream = nullptr;
    bool opened = false;
    int version = nGetVersion();
    std::vector<std::string>& loading = LayoutsInLoad();
    // Only a fill that reads by file name joins the list of layouts. A fill from a given stream
    // belongs to the outer file, which is listed already.
    const bool ownFile = !given && !file.empty();
    if (ownFile && std::find(loading.begin(), loading.end(), file) != loading.end())
        return -1;  // the file is being loaded further out: it names itself
    if (ownFile && loading.size() >= kMaxLayoutNesting)
        return -1;

    if (nGetTotalPersistantObjects() > 0) {
        if (given) {
            stream = given;
        } else if (file.empty()) {
            stream = pGetStream();
            if (!stream)
                return -1;
        } else if ((stream = pGetStream()) == nullptr) {
            char name[kPathSize] = {};
            QuelmTextUtil::CopyBounded(name, file, sizeof name);
            stream = pSetStream(resources ? resources->OpenFolderFile(name, 0, 0) : nullptr);
            if (!stream)
                return -1;
            if (FileStreamFailedToOpen(stream)) {
                pSetStream(resources->CloseFolderFile(stream));
                report();
                return -1;
            }
            opened = true;
            // The header comes first; the child records follow it.
            QkHeaderRecord header;
            if (QkReadHeaderRecord(stream, &header) != 0) {
                report();
                pSetStream(resources->CloseFolderFile(stream));
                return -1;
            }
            version = header.record.version;
            // The version decides which fields each child record carries, so the one found in the
            // file must replace the container's value before the first record is read.
            nSetVersion(version);
        }
    }

    std::string guardName = ownFile ? file : std::string();
    std::vector<std::string>* pushed = nullptr;
    if (!guardName.empty()) {
        // From here on each exit must go through finish, which removes this entry and closes the
        // stream if this call opened it. A plain return would leave the file listed and block
        // later loads of it.
        loading.push_back(guardName);
        pushed = &loading;
    }
    auto finish = [&](int result) {
        if (pushed)
            pushed->pop_back();
        if (opened)
            pSetStream(resources->CloseFolderFile(stream));
        return result;
    };

    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    QuelmObject* anchor = nullptr;
    // Without a stream, which here means a persistent count of zero or less, the loop is skipped
    // but the connection step at the end still runs.
    const int count = stream ? nGetTotalPersistantObjects() : 0;
    for (int i = 0; i < count; ++i) {
        QkChildRecord child;
        // A record that ends early ends the fill: nothing after it can be trusted.
        if (QkReadChildRecord(stream, version, &child) != 0) {
            report();
            return finish(-1);
        }
        OBJECTCTR_fstrUCT& r = child.record;
        QuelmObject* object = factory ? factory->NewObject(static_cast<int>(r.classID),
                                                           r.title, this, anchor)
                                      : nullptr;
        anchor = object;
        if (!object) {
            // A child container that cannot be made still has its inline header (and
            // perhaps its children) in the stream; they are read past.
            if (QkChildHasInlineHeader(&r)) {
                QkLayout skipped;
                // The class id is passed only when it equals this container's, the same condition
                // under which childrenInline below expects records after the header. Any other
                // class is read with -1.
                if (QkReadLayout(stream, r.classID == nGetClassID() ? r.classID : -1, &skipped) != 0) {
                    report();
                    return finish(-1);
                }
            }
            continue;
        }
        QkApplyChildFields(object, r);
        // Versions whose records lack the field get 0 rather than a leftover value.
        const int restricted = QkCarries(QK_CHILD_RESTRICTED_OP, version) ? child.restrictedOp : 0;
        object->nSetRestrictedOp(static_cast<UINT>(restricted));

        // The test looks at this container's area, not the child's. If the container has one such
        // as 0, 0, 32, 32, the record's area is not applied; if it is null or has no positive
        // coordinate, the record's is.
        if (!AnyCoordinateAboveZero(rcGetDesiredImageArea()))
            object->rcSetDesiredImageArea(&r.imageArea);
        if (!AnyCoordinateAboveZero(rcGetDesiredTitleArea()))
            object->rcSetDesiredTitleArea(&r.titleArea);

        object->nSetStyle(static_cast<UINT>(static_cast<int>(r.style)));
        object->nSetState(static_cast<UINT>(static_cast<int>(r.state)));
        // The flag changes must follow nSetStyle and nSetState, which put in the stored words;
        // done earlier, they would be overwritten.
        object->SetStyleFlagOn(QUELM_STYLE_PLACED);
        object->SetStyleFlagOn(0x40);
        for (UINT flag : {0x200u, 0x2000u, 0x4u, 0x2u, 0x10u, 0x20u, 0x1u})
            object->SetStateFlagOff(flag);
        QuelmContainer* inner = QkAsContainer(object);
        // Child containers keep the hidden flag, because it is checked below before they are
        // shown.
        if (!inner)
            object->SetStateFlagOff(QUELM_STATE_WINDOWHIDDEN);

        object->AssignImage();

        if (nGetViewType() == QK_VIEW_TABS) {
            // The level is the record's position plus one, so the first record gets 1, and a
            // record whose object could not be made still uses up its number.
            object->nSetTreeLevel(i + 1);
        } else if (QkIsTreeView(nGetViewType()) && nGetWindowType() != QK_WINDOW_NONE) {
            object->nSetTreeLevel(0);
            if (object->IsExpandable())
                object->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
            else
                object->SetStyleFlagOff(QUELM_STYLE_EXPANDABLE);
        }

        if (!inner) {
            if (QkChildHasInlineHeader(&r)) {
                // A record that announces a container header made something else: the
                // header and its children are read past so the next record lines up.
                QkLayout skipped;
                if (QkReadLayout(stream, r.classID == nGetClassID() ? r.classID : -1, &skipped) != 0) {
                    report();
                    return finish(-1);
                }
            }
            object->CreateObjectWindow(nullptr, 0, nullptr);
            continue;
        }

        char innerFile[kTextSize] = {};
        inner->GetFile(innerFile);
        const bool inlineHeader = innerFile[0] == '\0';
        if (!inlineHeader) {
            // The result is not checked. If the file is refused because it is being loaded further
            // out, the Fill below meets the same list entry and also stops before reading records.
            inner->LoadHeader(innerFile);
        } else if (inner->StreamInFile(stream->uGetFileType(), stream) != 0) {
            // The inline header is read as the container's StreamIn reads it; one that
            // ends early leaves nothing behind it to read.
            report();
            return finish(-1);
        }
        if (inner->nGetOpenMethod() == QK_OPEN_MDI_CLIENT)
            inner->nSetWindowType(8);
        else if (inner->nGetWindowType() != QK_WINDOW_DIALOG)
            inner->nSetWindowType(2);
        inner->rcSetImageArea(&r.imageArea);
        if (nGetWindowType() != QK_WINDOW_NONE) {
            inner->SetStateFlagOff(QUELM_STATE_NOTSHOWN);
            inner->CreateObjectWindow(hwndGetObject(), 0, nullptr);
        }
        // Records follow an inline header in this stream only for a child of this container's own
        // class. For other classes the stream already stands at the next sibling's record.
        const bool childrenInline = inlineHeader && inner->nGetClassID() == nGetClassID();
        if (childrenInline) {
            // The inner container's records follow in this stream; a short one ends
            // this fill too.
            inner->DeleteChildren();
            // These are the same three steps as Fill, called one by one because Fill hides the
            // result of the record fill. After a failure here the stream position is unknown, so
            // the outer fill has to stop as well.
            if (inner->FillWithPersistantObjects(stream) != 0) {
                report();
                return finish(-1);
            }
            inner->FillFromSearchSpecs();
        } else {
            inner->Fill(nullptr);
        }
        const int innerView = inner->nGetViewType();
        if ((inner->nGetTotalSearchSpecs() > 0 && inner->m_searchSpecKinds[0] > 0 && innerView != QK_VIEW_DOCKING_FRAME) ||
            innerView == QK_VIEW_ICONS || innerView == QK_VIEW_LIST || innerView == QK_VIEW_TREE || innerView == QK_VIEW_STACKED_LIST || innerView == QK_VIEW_STACKED_TREE)
            inner->ArrangeChildren(1, 0, 0, 0);
        if (nGetWindowType() != QK_WINDOW_NONE) {
            inner->InitializeContainer();
            if (!(nGetState() & QUELM_STATE_NOTSHOWN) && !(inner->nGetState() & QUELM_STATE_WINDOWHIDDEN))
                inner->Show(5, 1);
        }
    }

    // Links this container with header siblings under the same parent. With two matches both point
    // here, while this container keeps the later one.
    if (nGetShowText() == 2) {
        if (QuelmContainer* parent = QkAsContainer(pGetParentContainer())) {
            for (QuelmObject* sibling = parent->pGetFirstChild(); sibling; sibling = sibling->pGetNextSibling()) {
                QuelmContainer* c = QkAsContainer(sibling);
                if (c && (c->nGetViewType() == QK_VIEW_HEADER_BAR || c->nGetViewType() == QK_VIEW_EQUAL_COLUMNS)) {
                    pSetConnectedContainer(c);
                    c->pSetConnectedContainer(this);
                }
            }
        }
    }
    return finish(0);
}

int QuelmContainer::FillWithSearchSpec(int kind, char* spec, int)
{
    QuelmSessionMgr* session = pGetSessionMgr();
    QuelmInstantiationMgr* factory = session ? pGetQuelmInstantiationMgr() : nullptr;
    const std::string text = spec ? std::string(spec) : std::string();
    switch (kind) {
    case 1: case 2: case 13: case 18: {
        // Only a full drive path is listed: C:\DOCS\*.TXT passes, while *.TXT or a network path
        // returns 0 without a search.
        if (text.size() < 3 || text[1] != ':' || text[2] != '\\')
            return 0;
        const size_t cut = text.find_last_of('\\');
        std::string directoryText = QuelmTextUtil::Lower(text.substr(0, cut + 1));
        const bool sliced = nGetStyle() & QUELM_STYLE_INCREMENTAL;
        // A listing that replaces an unfinished one takes its place: the earlier search
        // and its timer go.
        if (QuelmFind* earlier = pGetFind()) {
            pSetFind(nullptr);
            delete earlier;
        }
        QuelmShellFactory* shell = QkShellFactory();
        QuelmFind* find =
            shell ? shell->MakeFind(sliced ? this : nullptr, 0, kFindItemLimit, kFindTimeSlice, session) : nullptr;
        pSetFind(find);
        if (!find)
            return 0;
        std::string pattern = text;
        if (find->FindFirst(pattern.data(), kind == 1 ? 6 : 16) != 0) {
            pSetFind(nullptr);
            delete find;
            return -1;
        }
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        if (resources)
            resources->ResetTime();
        int result = 0;
        for (;;) {
            // FindFirst has already produced a match, so the entry is added before FindNext is
            // asked for another.
            AddSearchSpecObject(directoryText.data(), 0);
            // Leaving here keeps result at 0 and the find object stored. The current match is
            // already a child, so FillIncrementally can begin with FindNext without adding it
            // twice. Without a resource manager there is no clock, and the listing runs to its
            // end.
            if (sliced && resources && resources->GetElapsedTime() > kFirstSliceMs)
                break;
            result = find->FindNext();
            if (result != 0)
                break;
        }
        // A listing that ran to its end also arrives here, so its return value is the nonzero code
        // from FindNext, not 0. The pointer is cleared before the delete so the container never
        // holds a deleted search.
        if (result != 0) {
            pSetFind(nullptr);
            delete find;
        }
        return result;
    }
    case 9: {
        QuelmFileMgr* files = session ? pGetQuelmFileMgr() : nullptr;
        QuelmObject* previous = nullptr;
        for (int d = 0; d < 26; ++d) {
            const UINT type = files ? files->QuelmGetDriveType(static_cast<unsigned int>(d)) : 0;
            // Letters with type 0 get no entry. For the others the index gives the letter: 2
            // becomes Drive C with the root C:\.
            if (type == 0)
                continue;
            QuelmObject* drive = factory ? factory->NewObject(QK_CLASSID_FILE_DIRECTORY, "", this, previous) : nullptr;
            if (!drive)
                continue;
            previous = drive;
            drive->nSetDriveNumber(d);
            drive->nSetDriveType(static_cast<int>(type));
            // The letter is the drive's own, whether or not the object keeps its number.
            const char letter = static_cast<char>('A' + d);
            std::string title = std::string("Drive ") + letter;
            drive->SetTitle(title.data());
            std::string root = std::string(1, letter) + ":\\";
            drive->SetFile(root.data());
            drive->SetWorkingDirectory(root.data());
            drive->SetRestrictedOpFlagOn(0x8 | 0x2 | 0x1);
            drive->AssignImage();
            if (QkIsTreeView(nGetViewType())) {
                drive->nSetTreeLevel(0);
                drive->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
            }
        }
        return 0;
    }
    case 14: {
        QuelmContainer* sessionContainer = session ? pGetSessionContainer() : nullptr;
        QuelmObject* previous = nullptr;
        for (QuelmObject* c = sessionContainer ? sessionContainer->pGetFirstChild() : nullptr; c;
             c = c->pGetNextSibling()) {
            if (!QkAsContainer(c))
                continue;
            QuelmObject* entry = factory ? factory->NewObject(QK_CLASSID_FILE_CONTAINER, "", this, previous) : nullptr;
            if (!entry)
                continue;
            previous = entry;
            char buffer[kTextSize] = {};
            c->GetTitle(buffer);
            entry->SetTitle(buffer);
            c->GetFile(buffer);
            entry->SetFile(buffer);
            c->GetImageFile(buffer);
            entry->SetImageFile(buffer);
            c->GetObjectLink(buffer);
            entry->SetObjectLink(buffer);
            entry->nSetIconIndex(c->nGetIconIndex());
            entry->AssignImage();
            // FillFromSearchSpecs checks this flag afterwards and clears it on entries whose file
            // the session does not know as opened.
            entry->SetStateFlagOn(QUELM_STATE_OPEN);
        }
        return 0;
    }
    case 16: {
        static const char* const kColumns[] = {"None", "Title", "File name", "Date", "Size", "Type"};
        QuelmObject* previous = nullptr;
        for (int i = 0; i < 6; ++i) {
            QuelmObject* header = factory ? factory->NewObject(QK_CLASSID_COLUMN_HEADER, "", this, previous) : nullptr;
            if (!header)
                continue;
            previous = header;
            header->SetTitle(const_cast<char*>(kColumns[i]));
            // The control id is the index in kColumns, so Date is 3; reordering the table changes
            // the ids.
            header->nSetControlID(static_cast<UINT>(i));
            header->AssignImage();
        }
        return 0;
    }
    case 22: case 23: case 24: {
        QuelmContainer* sessionContainer = session ? pGetSessionContainer() : nullptr;
        QuelmObject* from = pGetObjectOpenedFrom();
        if (!sessionContainer || !from)
            return 0;
        // The session's containers are taken first: the fill may add to the tree.
        std::vector<QuelmContainer*> sources;
        for (QuelmObject* c = sessionContainer->pGetFirstChild(); c; c = c->pGetNextSibling()) {
            QuelmContainer* container = QkAsContainer(c);
            // A source qualifies when its control id equals the responder id of the object this
            // container was opened from.
            if (container && container->nGetControlID() == from->nGetResponderControlID())
                sources.push_back(container);
        }
        std::string pattern = text;
        for (QuelmContainer* source : sources)
            FillIntelligently(kind, pattern.data(), source);
        return 0;
    }
    case 25:
        ImportHTMLFile(spec);
        return 0;
    case 26:
        ImportNCSAHOTLIST(spec);
        return 0;
    default:
        return kUnknownSearchSpec;
    }
}

// Continues the search left by FillWithSearchSpec and returns 0 in every case. Mode 1 adds entries
// until the rows pass the visible bottom; other modes add them until the time slice is used up.
// Each call takes at least one more match if there is one.
int QuelmContainer::FillIncrementally(int mode)
{
    QuelmFind* find = pGetFind();
    if (!find)
        return 0;
    char directory[kTextSize] = {};
    GetWorkingDirectory(directory);
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    if (resources)
        resources->ResetTime();
    // Negative values are raised to 0 before the cast, since -1 as a DWORD would be a slice of
    // about 49 days.
    const DWORD slice = static_cast<DWORD>(std::max(0, find->nGetTimeSlice()));
    bool ended = false;
    for (;;) {
        if (find->FindNext() != 0) {
            ended = true;
            break;
        }
        QuelmObject* child = AddSearchSpecObject(directory, 1);
        if (child && nGetViewType() == QK_VIEW_ICONS)
            child->RequestPaint(5, 0, nullptr, nullptr);
        if (mode == 1) {
            const int row = fonts ? fonts->nGetRowHeight(nGetFont()) : 0;
            // Rows of no height would never fill the view: one slice is enough.
            if (row <= 0 || row * nGetTotalObjects() > nGetVscrollPos() + nGetVscrollInc())
                break;
        } else if (!resources || resources->GetElapsedTime() > slice) {
            break;
        }
    }
    if (ended) {
        pSetFind(nullptr);
        delete find;
    }
    // Children are arranged first, so the paint requests collected in the loop are carried out at
    // their final positions.
    ArrangeChildren(1, 0, 0, 0);
    PaintRequestedChildren(0, nullptr, nullptr);
    return 0;
}
