// DDEML client calls over in-process servers registered by service and topic.
#include "common/CodePage.h"
#include "common/HandleTable.h"
#include "common/Reset.h"
#include "win32/dde.h"
#include "win32/kernel.h"
#include "win32/testing_services.h"

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

using win32::EqualNoCase;
using win32::HandleTable;

// Runs the client side of DDEML inside one process: a transaction is a direct call to a registered
// server procedure, and its answer is ready on return. Clients start an instance, create string
// handles, connect, run transactions and read the answer through a data handle. Strings, data and
// conversations live in handle tables and carry their instance's id, by which DdeUninitialize
// removes them. Errors are kept per instance until read. Connects, disconnects and transactions
// are also logged for tests to inspect.
struct Instance {
    PFNCALLBACK callback = nullptr;
    DWORD command = 0;
    UINT lastError = DMLERR_NO_ERROR;
    bool inTransaction = false;
    std::map<std::string, uintptr_t> strings; // lower-case text -> handle
};

// One record serves all spellings of a text within an instance; it keeps the case of the first one
// created and lives until its references reach zero.
struct StringHandle {
    std::string text;
    DWORD instance = 0;
    int references = 1;
};

struct DataHandle {
    std::vector<BYTE> bytes;
    DWORD instance = 0;
};

// The names are those of the server found, not those asked for. A disconnected conversation keeps
// its record, so that later calls on the handle get an error of their own, until its instance
// ends.
struct Conversation {
    DWORD instance = 0;
    std::string service, topic;
    bool connected = true;
};

struct Server {
    std::string service, topic;
    Win32DdeServerProc proc = nullptr;
    void* context = nullptr;
};

struct LogEntry {
    std::string call, service, topic, item;
    UINT type = 0, format = 0, error = 0;
    DWORD timeout = 0;
    std::vector<BYTE> answer;
};

// The flag tells an empty answer from no answer at all, which the bytes alone could not.
struct Reply {
    std::vector<BYTE> bytes;
    bool given = false;
};

struct DdeState {
    // Ids start at 1 because a zero id passed to DdeInitializeA asks for a new instance.
    DWORD nextInstance = 1;
    std::map<DWORD, Instance> instances;
    HandleTable<StringHandle> strings;
    HandleTable<DataHandle> data;
    HandleTable<Conversation> conversations;
    std::vector<Server> servers;
    // Appending to a deque leaves earlier entries in place, so the pointers given out by
    // Win32TestDdeLogEntry survive further logging.
    std::deque<LogEntry> log;
};

DdeState& State()
{
    static DdeState state;
    return state;
}

void ResetDde()
{
    // Registered servers and the log go too, so servers must be registered again after a reset.
    State() = DdeState();
}

win32::ResetHook g_reset(&ResetDde);

// The pointer refers into a map: adding instances leaves it valid, ending this instance does not.
// Look it up again after running outside code.
Instance* FindInstance(DWORD id)
{
    auto it = State().instances.find(id);
    return it == State().instances.end() ? nullptr : &it->second;
}

// Returns the error it stores, so a caller can record and log it in one expression. A null
// instance is accepted, for calls whose owner is unknown or already gone.
UINT Fail(Instance* instance, UINT error)
{
    if (instance)
        instance->lastError = error;
    return error;
}

const StringHandle* FindString(HSZ hsz)
{
    return State().strings.Find(hsz);
}

// An empty name matches any server; among several matches the earliest registered wins.
Server* FindServer(const std::string& service, const std::string& topic)
{
    for (Server& s : State().servers)
        if ((service.empty() || EqualNoCase(s.service, service)) && (topic.empty() || EqualNoCase(s.topic, topic)))
            return &s;
    return nullptr;
}

void Log(LogEntry entry)
{
    State().log.push_back(std::move(entry));
}

}  // namespace

UINT DdeInitializeA(LPDWORD instance, PFNCALLBACK callback, DWORD command, DWORD)
{
    if (!instance)
        return DMLERR_INVALIDPARAMETER;
    DdeState& s = State();
    if (*instance) {
        // Re-initialising an instance only changes its flags.
        Instance* existing = FindInstance(*instance);
        if (!existing)
            return DMLERR_INVALIDPARAMETER;
        existing->command = command;
        return DMLERR_NO_ERROR;
    }
    DWORD id = s.nextInstance++;
    Instance& created = s.instances[id];
    created.callback = callback;
    created.command = command;
    *instance = id;
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instance)
{
    DdeState& s = State();
    if (!FindInstance(instance))
        return FALSE;
    // The instance's strings, data and conversations go with it.
    auto removeOwned = [instance](auto& table) {
        // Handles are gathered first and removed afterwards, so the table does not change while
        // ForEach walks it.
        std::vector<uintptr_t> dead;
        table.ForEach([&](uintptr_t h, const auto& r) {
            if (r.instance == instance)
                dead.push_back(h);
        });
        for (uintptr_t h : dead)
            table.Remove(h);
    };
    removeOwned(s.strings);
    removeOwned(s.data);
    removeOwned(s.conversations);
    s.instances.erase(instance);
    return TRUE;
}

UINT DdeGetLastError(DWORD instance)
{
    Instance* i = FindInstance(instance);
    if (!i)
        return DMLERR_DLL_NOT_INITIALIZED;
    // Reading clears the error: a second call in a row returns DMLERR_NO_ERROR.
    UINT e = i->lastError;
    i->lastError = DMLERR_NO_ERROR;
    return e;
}

HSZ DdeCreateStringHandleA(DWORD instance, LPCSTR text, int codePage)
{
    Instance* i = FindInstance(instance);
    if (!i)
        return nullptr;
    if (!text || (codePage != 0 && codePage != CP_WINANSI)) {
        Fail(i, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    // Empty text yields a null handle without recording an error; DdeConnect in turn reads a null
    // handle as "any".
    if (!*text)
        return nullptr;
    // The lower-case key makes "Excel" and "EXCEL" share one handle, with one more reference for
    // each creation.
    std::string key = win32::LowerAnsi(text);
    DdeState& s = State();
    if (auto it = i->strings.find(key); it != i->strings.end()) {
        // An index entry counts only while its handle is still in the table; otherwise a new
        // record is made and the entry overwritten below.
        if (StringHandle* r = s.strings.Find(it->second)) {
            ++r->references;
            return reinterpret_cast<HSZ>(it->second);
        }
    }
    auto record = std::make_unique<StringHandle>();
    record->text = text;
    record->instance = instance;
    uintptr_t h = s.strings.Add(std::move(record));
    if (!h) {
        Fail(i, DMLERR_MEMORY_ERROR);
        return nullptr;
    }
    i->strings[key] = h;
    return reinterpret_cast<HSZ>(h);
}

BOOL DdeFreeStringHandle(DWORD instance, HSZ hsz)
{
    Instance* i = FindInstance(instance);
    StringHandle* r = State().strings.Find(hsz);
    // A handle can be freed only through the instance that created it.
    if (!i || !r || r->instance != instance) {
        Fail(i, DMLERR_INVALIDPARAMETER);
        return FALSE;
    }
    if (--r->references == 0) {
        // The index entry must go first: its key is built from the text in the record that the
        // next call destroys.
        i->strings.erase(win32::LowerAnsi(r->text));
        State().strings.Remove(hsz);
    }
    return TRUE;
}

DWORD DdeQueryStringA(DWORD instance, HSZ hsz, LPSTR buffer, DWORD size, int codePage)
{
    Instance* i = FindInstance(instance);
    const StringHandle* r = FindString(hsz);
    if (!i || !r || (codePage != 0 && codePage != CP_WINANSI)) {
        Fail(i, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    // Without a buffer the call reports the text's length, terminator not counted, so a caller can
    // size its buffer.
    if (!buffer)
        return static_cast<DWORD>(r->text.size());
    return static_cast<DWORD>(win32::CopyCut(r->text, buffer, size));
}

int DdeCmpStringHandles(HSZ a, HSZ b)
{
    const StringHandle* x = FindString(a);
    const StringHandle* y = FindString(b);
    // Null or unknown handles count as equal to each other and sort before known ones.
    if (!x || !y)
        return x == y ? 0 : (x ? 1 : -1);
    int c = win32::CompareNoCase(x->text, y->text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, PCONVCONTEXT)
{
    Instance* i = FindInstance(instance);
    if (!i)
        return nullptr;
    // A null handle leaves the name open, while a non-null handle that is not in the table is an
    // error. That error is recorded on the instance but not logged.
    const StringHandle* sv = service ? FindString(service) : nullptr;
    const StringHandle* tp = topic ? FindString(topic) : nullptr;
    if ((service && !sv) || (topic && !tp)) {
        Fail(i, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    LogEntry entry;
    entry.call = "DdeConnect";
    entry.service = sv ? sv->text : "";
    entry.topic = tp ? tp->text : "";
    Server* server = FindServer(entry.service, entry.topic);
    if (!server) {
        entry.error = Fail(i, DMLERR_NO_CONV_ESTABLISHED);
        Log(std::move(entry));
        return nullptr;
    }
    auto conversation = std::make_unique<Conversation>();
    conversation->instance = instance;
    // Storing the server's own names settles any open ones, so later transactions look up this
    // service and topic and not just the first server that fits.
    conversation->service = server->service;
    conversation->topic = server->topic;
    uintptr_t h = State().conversations.Add(std::move(conversation));
    // The attempt is logged either way; if the table gives no handle, the error is recorded and
    // the caller gets null.
    entry.error = h ? DMLERR_NO_ERROR : Fail(i, DMLERR_MEMORY_ERROR);
    Log(std::move(entry));
    return reinterpret_cast<HCONV>(h);
}

BOOL DdeDisconnect(HCONV conversation)
{
    Conversation* c = State().conversations.Find(conversation);
    if (!c)
        return FALSE;
    Instance* i = FindInstance(c->instance);
    if (!c->connected) {
        Fail(i, DMLERR_NO_CONV_ESTABLISHED);
        return FALSE;
    }
    // Only the flag changes. A second disconnect finds it cleared and fails with
    // DMLERR_NO_CONV_ESTABLISHED.
    c->connected = false;
    LogEntry entry;
    entry.call = "DdeDisconnect";
    entry.service = c->service;
    entry.topic = c->topic;
    Log(std::move(entry));
    return TRUE;
}

HDDEDATA DdeClientTransaction(LPBYTE data, DWORD size, HCONV conversation, HSZ item, UINT format, UINT type,
                              DWORD timeout, LPDWORD result)
{
    // Cleared before any check, so calls that fail before the server runs leave 0 here.
    if (result)
        *result = 0;
    DdeState& s = State();
    Conversation* c = s.conversations.Find(conversation);
    if (!c)
        return nullptr;
    Instance* i = FindInstance(c->instance);
    LogEntry entry;
    entry.call = "DdeClientTransaction";
    entry.service = c->service;
    entry.topic = c->topic;
    entry.type = type;
    entry.format = format;
    entry.timeout = timeout;
    const StringHandle* it = item ? FindString(item) : nullptr;
    entry.item = it ? it->text : "";
    // Records the error, logs the entry and gives the null result. It moves the entry away, so it
    // may run once only and its callers must return at once.
    auto fail = [&](UINT error) -> HDDEDATA {
        entry.error = Fail(i, error);
        Log(std::move(entry));
        return nullptr;
    };
    if (!c->connected)
        return fail(DMLERR_NO_CONV_ESTABLISHED);
    // Only synchronous transactions: the server answers before the call returns.
    if (timeout == TIMEOUT_ASYNC || (item && !it))
        return fail(DMLERR_INVALIDPARAMETER);
    // Requests and pokes need an item; an execute may come without one.
    bool needsItem = type == XTYP_REQUEST || type == XTYP_POKE;
    if ((type != XTYP_REQUEST && type != XTYP_POKE && type != XTYP_EXECUTE) || (needsItem && !it))
        return fail(DMLERR_INVALIDPARAMETER);
    // One transaction at a time per instance: a server procedure that starts another on the same
    // instance while it runs gets this error.
    if (i && i->inTransaction)
        return fail(DMLERR_REENTRANCY);
    std::vector<BYTE> payload;
    if (type != XTYP_REQUEST) {
        if (size == static_cast<DWORD>(-1)) {
            // The data comes as a handle, which the transaction takes over.
            DataHandle* d = s.data.Find(reinterpret_cast<uintptr_t>(data));
            if (!d)
                return fail(DMLERR_INVALIDPARAMETER);
            // The bytes are copied out and the handle removed before the server is called, so the
            // caller's handle is gone even if the server then refuses the transaction.
            payload = d->bytes;
            s.data.Remove(reinterpret_cast<uintptr_t>(data));
        } else if (data && size) {
            payload.assign(data, data + size);
        }
    }
    // The server is looked up for every transaction, since it may have been unregistered or
    // replaced after the connect. If none is left, the conversation is marked as disconnected and
    // later transactions fail earlier.
    Server* server = FindServer(c->service, c->topic);
    if (!server) {
        c->connected = false;
        return fail(DMLERR_NO_CONV_ESTABLISHED);
    }
    Reply reply;
    Win32DdeTransaction t;
    // Copies, because the server may end the instance while it runs, which destroys the
    // conversation record that holds the names.
    std::string service = c->service, topic = c->topic;
    t.type = type;
    t.format = format;
    t.service = service.c_str();
    t.topic = topic.c_str();
    // The texts, the payload and the reply all belong to this call, so the server may use them
    // only until it returns.
    t.item = entry.item.c_str();
    t.data = payload.empty() ? nullptr : payload.data();
    t.dataSize = static_cast<DWORD>(payload.size());
    t.timeout = timeout;
    t.reply = &reply;
    DWORD owner = c->instance;
    if (i)
        i->inTransaction = true;
    UINT answer = server->proc(&t, server->context);
    // The server may have ended this instance while it ran.
    i = FindInstance(owner);
    if (i)
        i->inTransaction = false;
    // A request accepted without Win32DdeReply has nothing to hand back and counts as not
    // processed; an empty reply is still a valid answer.
    if (answer == DMLERR_NO_ERROR && type == XTYP_REQUEST && !reply.given)
        answer = DMLERR_NOTPROCESSED;
    if (answer != DMLERR_NO_ERROR) {
        // Answers outside the DMLERR range become DMLERR_NOTPROCESSED, so DdeGetLastError reports
        // only known codes.
        if (answer < DMLERR_FIRST || answer > DMLERR_LAST)
            answer = DMLERR_NOTPROCESSED;
        if (result)
            *result = answer == DMLERR_BUSY ? DDE_FBUSY : DDE_FNOTPROCESSED;
        return fail(answer);
    }
    if (result)
        *result = DDE_FACK;
    entry.error = DMLERR_NO_ERROR;
    if (type != XTYP_REQUEST) {
        Log(std::move(entry));
        // Pokes and executes return the plain value TRUE, not a handle from the data table, so
        // there is nothing to read or free.
        return reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(TRUE));
    }
    // The log takes its copy before the bytes are moved into the data handle; in the other order
    // it would record an empty answer.
    entry.answer = reply.bytes;
    Log(std::move(entry));
    auto d = std::make_unique<DataHandle>();
    d->bytes = std::move(reply.bytes);
    d->instance = owner;
    uintptr_t h = s.data.Add(std::move(d));
    if (!h)
        Fail(i, DMLERR_MEMORY_ERROR);
    return reinterpret_cast<HDDEDATA>(h);
}

DWORD DdeGetData(HDDEDATA data, LPBYTE buffer, DWORD size, DWORD offset)
{
    DataHandle* d = State().data.Find(data);
    if (!d)
        return 0;
    // Without a buffer the whole size is returned and the offset is ignored.
    if (!buffer)
        return static_cast<DWORD>(d->bytes.size());
    if (offset > d->bytes.size()) {
        Fail(FindInstance(d->instance), DMLERR_INVALIDPARAMETER);
        return 0;
    }
    // Copies what is left at most: from 10 bytes, offset 8 and size 4 give 2. An offset equal to
    // the size gives 0 without an error.
    DWORD n = static_cast<DWORD>(std::min<size_t>(size, d->bytes.size() - offset));
    if (n)
        std::memcpy(buffer, d->bytes.data() + offset, n);
    return n;
}

LPBYTE DdeAccessData(HDDEDATA data, LPDWORD size)
{
    DataHandle* d = State().data.Find(data);
    if (!d)
        return nullptr;
    if (size)
        *size = static_cast<DWORD>(d->bytes.size());
    // Reserving a byte gives even an empty block an address, so that null keeps meaning an unknown
    // handle.
    if (d->bytes.empty())
        d->bytes.reserve(1);
    // The pointer leads straight into the record, so it ends with the handle.
    return d->bytes.data();
}

BOOL DdeUnaccessData(HDDEDATA data)
{
    // Access is not counted, so there is nothing to undo; the result only tells whether the handle
    // exists.
    return State().data.Find(data) ? TRUE : FALSE;
}

BOOL DdeFreeDataHandle(HDDEDATA data)
{
    return State().data.Remove(data) ? TRUE : FALSE;
}

void Win32DdeReply(const Win32DdeTransaction* transaction, const void* data, DWORD size)
{
    if (!transaction || !transaction->reply)
        return;
    auto* reply = static_cast<Reply*>(transaction->reply);
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // A later reply in the same transaction replaces the earlier one. Null data or zero size makes
    // an empty answer, which still counts as given.
    reply->bytes.assign(bytes, bytes && size ? bytes + size : bytes);
    reply->given = true;
}

BOOL Win32RegisterDdeServer(const char* service, const char* topic, Win32DdeServerProc proc, void* context)
{
    // Empty names are refused, since FindServer treats an empty name as matching anything.
    if (!service || !*service || !topic || !*topic || !proc)
        return FALSE;
    // A service and topic pair is unique without regard to case; registering it again swaps the
    // procedure and context in place.
    for (Server& s : State().servers) {
        if (EqualNoCase(s.service, service) && EqualNoCase(s.topic, topic)) {
            s.proc = proc;
            s.context = context;
            return TRUE;
        }
    }
    State().servers.push_back(Server{service, topic, proc, context});
    return TRUE;
}

BOOL Win32UnregisterDdeServer(const char* service, const char* topic)
{
    auto& servers = State().servers;
    for (auto it = servers.begin(); it != servers.end(); ++it) {
        if (service && topic && EqualNoCase(it->service, service) && EqualNoCase(it->topic, topic)) {
            // Open conversations are not told; they find out at their next transaction.
            servers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

UINT Win32TestDdeLogCount()
{
    return static_cast<UINT>(State().log.size());
}

BOOL Win32TestDdeLogEntry(UINT index, Win32DdeRecord* entry)
{
    const auto& log = State().log;
    if (index >= log.size() || !entry)
        return FALSE;
    const LogEntry& e = log[index];
    // The pointers refer to the log's own strings and bytes, so they hold until the reset clears
    // the log.
    entry->call = e.call.c_str();
    entry->service = e.service.c_str();
    entry->topic = e.topic.c_str();
    entry->item = e.item.c_str();
    entry->type = e.type;
    entry->format = e.format;
    entry->timeout = e.timeout;
    entry->error = e.error;
    entry->answer = e.answer.empty() ? nullptr : e.answer.data();
    entry->answerSize = static_cast<DWORD>(e.answer.size());
    return TRUE;
}
