#include "devices/contrl/Contrl.h"

#include "devices/contrl/ContrlConnection.h"
#include "devices/contrl/ContrlPreviewEncoders.h"
#include "devices/contrl/ContrlUpload.h"
#include "devices/contrl/ContrlWire.h"
#include "platform/CodePage.h"
#include "platform/DeviceWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace {

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

// A handle's transfer progress callback. Reports are made under the lock, so a change of the
// callback waits for a report in progress, and a report never reaches a callback replaced before
// it; a callback may itself change the callback (the lock is recursive).
struct TransferSink {
    std::recursive_mutex lock;
    HT_TRANSFER_CALLBACK pfn = nullptr;
    void* pUser = nullptr;

    void Report(int finished, unsigned long current, unsigned long total, float seconds)
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (pfn)
            pfn(finished, current, total, seconds, pUser);
    }
};

// What the library keeps per handle beside its link.
struct HandleState {
    uint32_t dwLastError = 0;  // code of the last failed call, whichever thread made it
    std::shared_ptr<TransferSink> sink = std::make_shared<TransferSink>();
    std::unique_ptr<CContrlUpload> upload;
    bool bStartingUpload = false;  // an upload is being announced
};

// Library-wide state: the handles, the progress callback and the lists handed out.
struct Library {
    std::mutex lock;
    bool bInitialised = false;
    long lNextHandle = 1;
    std::map<long, std::shared_ptr<CContrlConnection>> handles;
    std::map<long, HandleState> states;  // of library and fake handles alike
    void* pProgressUser = nullptr;
    HT_PROCESS_CALLBACK pfnProgress = nullptr;
    std::unordered_set<const void*> lists;
    contrl::Timeouts timeouts;
    contrl::FakeProcessor* pFake = nullptr;
};

Library& Lib()
{
    static Library lib;
    return lib;
}

// The fake processor when one is set and the handle is one of its own.
contrl::FakeProcessor* FakeOwning(long lHandle)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    return lib.pFake && lib.pFake->Owns(lHandle) ? lib.pFake : nullptr;
}

// A connect the fake processor takes; false when none is set.
bool FakeConnect(const char* call, const Writer& request, long* plHandle, int* pResult)
{
    Library& lib = Lib();
    contrl::FakeProcessor* fake = nullptr;
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        if (!lib.pFake)
            return false;
        fake = lib.pFake;
        if (!lib.bInitialised) {
            *pResult = 0;
            return true;
        }
    }
    long handle = 0;
    *pResult = fake->Open(call, request.Bytes(), &handle) ? 1 : 0;
    if (*pResult)
        *plHandle = handle;
    return true;
}

std::shared_ptr<CContrlConnection> Find(long lHandle)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    const auto it = lib.handles.find(lHandle);
    return it == lib.handles.end() ? nullptr : it->second;
}

// The stop the calling thread's calls end on (SetThreadCallStop).
std::stop_token& ThreadCallStop()
{
    thread_local std::stop_token stop;
    return stop;
}

int Connect(CContrlConnection::Endpoint endpoint, long* plHandle)
{
    Library& lib = Lib();
    HT_PROCESS_CALLBACK pfn = nullptr;
    void* user = nullptr;
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        if (!lib.bInitialised)
            return 0;
        pfn = lib.pfnProgress;
        user = lib.pProgressUser;
    }
    auto connection = std::make_shared<CContrlConnection>(std::move(endpoint));
    // Progress is reported here, on the caller's thread, never from a library thread.
    const CContrlConnection::Progress progress = [pfn, user](int pos, int range) {
        if (pfn)
            pfn(pos, range, user);
    };
    // A worker's stop ends its connect as it ends its calls (SetThreadCallStop).
    if (!connection->Open(progress, ThreadCallStop()))
        return 0;
    std::lock_guard<std::mutex> guard(lib.lock);
    if (!lib.bInitialised)
        return 0;  // ended while we were connecting
    const long handle = lib.lNextHandle++;
    lib.handles[handle] = std::move(connection);
    *plHandle = handle;
    return 1;
}

// A handle the library can put a call on: its own, or the fake processor's.
bool KnownHandle(long lHandle)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    return lib.handles.count(lHandle) != 0 || (lib.pFake && lib.pFake->Owns(lHandle));
}

// Per handle, whether the calling thread's last failed call went unanswered, with no call of that
// thread answered since. Kept by thread, not by handle: the connection watcher polls, and the
// remote and alarm workers call, on the same handle as the user-interface thread, and a caller
// asking how its own call failed must not be told of theirs.
std::map<long, bool>& ThreadUnanswered()
{
    thread_local std::map<long, bool> unanswered;
    return unanswered;
}

void SetLastError(long lHandle, uint32_t code, bool bUnanswered = false)
{
    ThreadUnanswered()[lHandle] = bUnanswered;
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (lib.handles.count(lHandle) != 0 || (lib.pFake && lib.pFake->Owns(lHandle)))
        lib.states[lHandle].dwLastError = code;
}

std::mutex g_unansweredHookLock;
contrl::UnansweredHook g_unansweredHook;

// A call nobody answered is told to whoever watches the links, outside every lock of the library.
void TellUnanswered(long lHandle)
{
    contrl::UnansweredHook hook;
    {
        std::lock_guard<std::mutex> guard(g_unansweredHookLock);
        hook = g_unansweredHook;
    }
    if (hook)
        hook(lHandle);
}

// A call of this thread was answered: the link is up again, whatever its earlier call met.
void ForgetUnanswered(long lHandle)
{
    ThreadUnanswered().erase(lHandle);
}

// The code a refusal carries: four bytes, or nothing (0).
uint32_t RefusalCode(const std::string& payload)
{
    Reader r(payload);
    int32_t code = 0;
    return r.Int(code) && r.Done() ? static_cast<uint32_t>(code) : 0;
}

// One request and its raw reply, on the wire or through the fake processor. A failure keeps
// its code for HT_GetLastError.
bool Transact(long lHandle, Call call, const std::string& request, std::string* reply, std::stop_token stop = {})
{
    reply->clear();
    bool ok = false;
    bool unanswered = false;
    if (contrl::FakeProcessor* fake = FakeOwning(lHandle)) {
        ok = fake->Call(lHandle, contrl::wire::CallName(static_cast<uint16_t>(call)), request, reply);
        if (ok)
            CContrlConnection::NoteAnswered();
    } else if (const std::shared_ptr<CContrlConnection> connection = Find(lHandle)) {
        ok = connection->Call(static_cast<uint16_t>(call), request, reply,
                              stop.stop_possible() ? stop : ThreadCallStop(), &unanswered);
    }
    if (!ok)
        SetLastError(lHandle, RefusalCode(*reply), unanswered);
    else
        ForgetUnanswered(lHandle);
    if (!ok && unanswered)
        TellUnanswered(lHandle);
    return ok;
}

// The pieces of an upload, several on the wire at once over a link (one at a time to a processor
// inside the process). A piece is taken by a success with an empty reply.
bool StreamPieces(long lHandle, const CContrlUpload::Next& next, const CContrlUpload::Answered& answered,
                  std::stop_token stop)
{
    const uint16_t call = static_cast<uint16_t>(Call::BackgroundData);
    std::string request, reply;
    if (contrl::FakeProcessor* fake = FakeOwning(lHandle)) {
        while (next(&request)) {
            reply.clear();
            const bool answer = fake->Call(lHandle, contrl::wire::CallName(call), request, &reply);
            if (!answer)
                SetLastError(lHandle, RefusalCode(reply));
            const bool ok = answer && reply.empty();
            if (!answered(ok) || !ok)
                return false;
        }
        return true;
    }
    const std::shared_ptr<CContrlConnection> connection = Find(lHandle);
    if (!connection)
        return false;
    bool refused = false;
    const bool ok = connection->Stream(
        call, CContrlUpload::kWindow, next,
        [&](bool success, const std::string& payload) {
            const bool taken = success && payload.empty();
            if (!success) {
                refused = true;
                SetLastError(lHandle, RefusalCode(payload));
            }
            return answered(taken);
        },
        stop);
    if (!ok && !refused) {
        SetLastError(lHandle, 0);
        // A piece nobody answered cost the link.
        if (!connection->IsUp())
            TellUnanswered(lHandle);
    }
    return ok;
}

// Sends a call and hands a successful reply to decode, which must read it whole.
template <class Decode>
int Invoke(long lHandle, Call call, const Writer& request, Decode decode)
{
    // A request the processor could not take as a frame would cost the link; refuse it here.
    if (request.Bytes().size() > contrl::wire::kMaxPayload) {
        SetLastError(lHandle, 0);
        return 0;
    }
    std::string reply;
    if (!Transact(lHandle, call, request.Bytes(), &reply))
        return 0;
    Reader reader(reply);
    if (decode(reader))
        return 1;
    SetLastError(lHandle, 0);
    return 0;
}

// Copies a text reply into a caller buffer of size bytes, cut and always zero-terminated.
void CopyText(const std::string& text, char* buffer, int size)
{
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

template <class List, class Item>
List* NewList(std::unique_ptr<Item[]> items, int count)
{
    auto* list = new List;
    list->nCount = count;
    list->pItems = items.release();
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    lib.lists.insert(list);
    return list;
}

template <class List>
int DestroyList(List* list)
{
    if (!list)
        return 0;
    {
        Library& lib = Lib();
        std::lock_guard<std::mutex> guard(lib.lock);
        if (lib.lists.erase(list) == 0)
            return 0;  // not ours, or given back twice
    }
    delete[] list->pItems;
    delete list;
    return 1;
}

// The hand-back that also clears the caller's pointer.
template <class List>
int DestroyListAt(List** ppList)
{
    if (!ppList)
        return 0;
    const int result = DestroyList(*ppList);
    *ppList = nullptr;
    return result;
}

// A list query: the count and the items' byte images, turned into a library-owned list.
template <class List, class Item>
int QueryList(long lHandle, Call call, const Writer& request, List** ppList)
{
    if (!ppList)
        return 0;
    return Invoke(lHandle, call, request, [&](Reader& r) {
        int32_t count = 0;
        if (!r.ListCount(sizeof(Item), count))
            return false;
        std::unique_ptr<Item[]> items(new Item[static_cast<size_t>(count)]);
        for (int32_t i = 0; i < count; ++i)
            r.Record(items[i]);
        if (!r.Done())
            return false;
        *ppList = NewList<List>(std::move(items), count);
        return true;
    });
}

// A call that sends a record and receives it back filled.
template <class T>
int ExchangeRecord(long lHandle, Call call, T* pRecord)
{
    if (!pRecord)
        return 0;
    Writer request;
    request.Record(*pRecord);
    return Invoke(lHandle, call, request, [&](Reader& r) {
        T filled;
        if (!r.Record(filled) || !r.Done())
            return false;
        *pRecord = filled;
        return true;
    });
}

// A call that sends nothing and receives a record.
template <class T>
int QueryRecord(long lHandle, Call call, T* pRecord)
{
    if (!pRecord)
        return 0;
    return Invoke(lHandle, call, Writer(), [&](Reader& r) {
        T filled;
        if (!r.Record(filled) || !r.Done())
            return false;
        *pRecord = filled;
        return true;
    });
}

// The same, with an int after the record that comes back in *plValue.
template <class T>
int ExchangeRecordAndInt(long lHandle, Call call, T* pRecord, long* plValue)
{
    if (!pRecord || !plValue)
        return 0;
    Writer request;
    request.Record(*pRecord);
    return Invoke(lHandle, call, request, [&](Reader& r) {
        T filled;
        int32_t value = 0;
        if (!r.Record(filled) || !r.Int(value) || !r.Done())
            return false;
        *pRecord = filled;
        *plValue = value;
        return true;
    });
}

Writer IntsRequest(std::initializer_list<int> args)
{
    Writer request;
    for (int a : args)
        request.Int(a);
    return request;
}

// A call that sends ints and receives one int.
int QueryInt(long lHandle, Call call, std::initializer_list<int> args, int* pnValue)
{
    if (!pnValue)
        return 0;
    return Invoke(lHandle, call, IntsRequest(args), [&](Reader& r) {
        int32_t value = 0;
        if (!r.Int(value) || !r.Done())
            return false;
        *pnValue = value;
        return true;
    });
}

// A call whose success reply carries nothing.
int Command(long lHandle, Call call, const Writer& request)
{
    return Invoke(lHandle, call, request, [](Reader& r) { return r.Done(); });
}

template <class T>
int SendRecord(long lHandle, Call call, const T* pRecord)
{
    if (!pRecord)
        return 0;
    Writer request;
    request.Record(*pRecord);
    return Command(lHandle, call, request);
}

int SendInts(long lHandle, Call call, std::initializer_list<int> args)
{
    return Command(lHandle, call, IntsRequest(args));
}

// The library takes longs where the processor counts in ints; a value that does not fit is
// refused rather than cut to another number.
bool FitsInt(std::initializer_list<long> values)
{
    return std::all_of(values.begin(), values.end(), [](long v) {
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    });
}

// A record whose reply is a text the caller may not want (a null buffer).
template <class T>
int SendRecordForText(long lHandle, Call call, const T* pRecord, char* pszText)
{
    if (!pRecord)
        return 0;
    Writer request;
    request.Record(*pRecord);
    return Invoke(lHandle, call, request, [&](Reader& r) {
        std::string text;
        if (!r.Text(text) || !r.Done())
            return false;
        if (pszText)
            CopyText(text, pszText, kOutputTextSize);
        return true;
    });
}

// A block of bytes as a text; an empty block is a caller's mistake, not worth a round trip.
int SendBlock(long lHandle, Call call, const char* pData, int nLength)
{
    if (!pData || nLength < 1)
        return 0;
    Writer request;
    request.Text(std::string_view(pData, static_cast<size_t>(nLength)));
    return Command(lHandle, call, request);
}

// A reply of two ints, input and output counts; the caller's longs change only with a whole reply.
int QueryCounts(long lHandle, Call call, const Writer& request, long& lInputs, long& lOutputs)
{
    return Invoke(lHandle, call, request, [&](Reader& r) {
        int32_t inputs = 0, outputs = 0;
        if (!r.Int(inputs) || !r.Int(outputs) || !r.Done())
            return false;
        lInputs = inputs;
        lOutputs = outputs;
        return true;
    });
}

int QueryText(long lHandle, Call call, const Writer& request, char* pszText, int nSize)
{
    if (!pszText || nSize <= 0)
        return 0;
    return Invoke(lHandle, call, request, [&](Reader& r) {
        std::string text;
        if (!r.Text(text) || !r.Done())
            return false;
        CopyText(text, pszText, nSize);
        return true;
    });
}

}  // namespace

// ---- Life cycle ------------------------------------------------------------------------------

int HT_Initialize()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    lib.bInitialised = true;
    return 1;
}

int HT_Uninitialize()
{
    Library& lib = Lib();
    std::map<long, std::shared_ptr<CContrlConnection>> handles;
    std::map<long, HandleState> states;
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        lib.bInitialised = false;
        handles.swap(lib.handles);
        states.swap(lib.states);
        lib.pfnProgress = nullptr;
        lib.pProgressUser = nullptr;
    }
    // Outside the lock: a transfer ends at its next step and reports its failure; closing waits
    // for a call in progress and for each worker to end.
    for (auto& [handle, state] : states)
        state.upload.reset();
    for (auto& [handle, connection] : handles)
        connection->Close();
    return 1;
}

int HT_SetProcessCallBackEx(void* pUser, HT_PROCESS_CALLBACK pfnCallback)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    lib.pProgressUser = pUser;
    lib.pfnProgress = pfnCallback;
    return 1;
}

int HT_Connect(tagIPPort* pAddress, long* plHandle, int nFlag)
{
    if (!pAddress || !plHandle)
        return 0;
    int faked = 0;
    if (FakeConnect("HT_Connect", Writer().Record(*pAddress).Int(nFlag), plHandle, &faked))
        return faked;
    CContrlConnection::Endpoint endpoint;
    endpoint.strHost.assign(pAddress->szIP, strnlen(pAddress->szIP, sizeof(pAddress->szIP)));
    endpoint.nPort = pAddress->nPort;
    endpoint.nFlag = nFlag;
    return Connect(std::move(endpoint), plHandle);
}

int HT_Connect2(tagCOMPort* pPort, long* plHandle)
{
    if (!pPort || !plHandle || pPort->nCom <= 0)
        return 0;
    int faked = 0;
    if (FakeConnect("HT_Connect2", Writer().Record(*pPort), plHandle, &faked))
        return faked;
    CContrlConnection::Endpoint endpoint;
    endpoint.bSerial = true;
    endpoint.nCom = pPort->nCom;
    endpoint.nBaudRate = pPort->nBaudRate;
    return Connect(std::move(endpoint), plHandle);
}

// Ends the handle's transfer, if one runs (it reports its failure), before the link goes.
void StopUpload(long lHandle)
{
    std::unique_ptr<CContrlUpload> upload;
    {
        Library& lib = Lib();
        std::lock_guard<std::mutex> guard(lib.lock);
        const auto it = lib.states.find(lHandle);
        if (it != lib.states.end())
            upload = std::move(it->second.upload);
    }
    upload.reset();
}

int HT_CloseConnection(long lHandle)
{
    StopUpload(lHandle);
    if (contrl::FakeProcessor* fake = FakeOwning(lHandle)) {
        fake->Close(lHandle);
        return 1;
    }
    const std::shared_ptr<CContrlConnection> connection = Find(lHandle);
    if (!connection)
        return 0;
    // Never from inside a call that waits on this thread: the link may be the one that call
    // waits on, whose turn it holds. The link is closed as soon as the wait has ended.
    if (platform::DeviceCallWaiting()) {
        platform::RunWhenNoDeviceWaits(QCoreApplication::instance(), [connection] { connection->Close(); });
        return 1;
    }
    connection->Close();
    return 1;
}

int HT_EnableReconnectThread(long lHandle, int bEnable)
{
    if (contrl::FakeProcessor* fake = FakeOwning(lHandle)) {
        fake->EnableReconnect(lHandle, bEnable != 0);
        return 1;
    }
    const std::shared_ptr<CContrlConnection> connection = Find(lHandle);
    if (!connection)
        return 0;
    connection->EnableReconnect(bEnable != 0);
    return 1;
}

// ---- Processor and cards ---------------------------------------------------------------------

int HT_GetHarewareVersion(long lHandle, int nKind, int nSlot, char* pszText)
{
    Writer request;
    request.Int(nKind).Int(nSlot);
    return QueryText(lHandle, Call::GetHarewareVersion, request, pszText, 1024);
}

int HT_GetHarewareType(long lHandle, char* pszText, int nSize)
{
    return QueryText(lHandle, Call::GetHarewareType, Writer(), pszText, nSize);
}

int HT_QueryAllSlotCardList(long lHandle, tagINPUTSOURCE_LIST** ppList)
{
    return QueryList<tagINPUTSOURCE_LIST, tagINPUTSOURCE>(lHandle, Call::QueryAllSlotCardList, Writer(), ppList);
}

int HT_DestroySlotCardList(tagINPUTSOURCE_LIST* pList)
{
    return DestroyList(pList);
}

int HT_DestroySlotCardList(tagINPUTSOURCE_LIST** ppList)
{
    return DestroyListAt(ppList);
}

int HT_QueryAllOutputSlotCardList(long lHandle, tagOUTPUTSOURCE_LIST** ppList)
{
    return QueryList<tagOUTPUTSOURCE_LIST, tagOUTPUTSOURCE>(lHandle, Call::QueryAllOutputSlotCardList, Writer(),
                                                            ppList);
}

int HT_DestroyOutputSlotCardList(tagOUTPUTSOURCE_LIST* pList)
{
    return DestroyList(pList);
}

int HT_DestroyOutputSlotCardList(tagOUTPUTSOURCE_LIST** ppList)
{
    return DestroyListAt(ppList);
}

int HT_GetOutputCardType(long lHandle, int nSlot, int* pnType)
{
    return QueryInt(lHandle, Call::GetOutputCardType, {nSlot}, pnType);
}

int HT_SetOutputCardType(long lHandle, int nSlot, int nType)
{
    return SendInts(lHandle, Call::SetOutputCardType, {nSlot, nType});
}

int KORVATHS_500_CVBS_ReadCutBlackEdge(long lHandle, KORVATHS_500_CVBS_CUT_IMAGE* pCut)
{
    return ExchangeRecord(lHandle, Call::Korvath500CvbsReadCutBlackEdge, pCut);
}

int KORVATHS_500_CVBS_CutBlackEdge(long lHandle, const KORVATHS_500_CVBS_CUT_IMAGE* pCut)
{
    return SendRecord(lHandle, Call::Korvath500CvbsCutBlackEdge, pCut);
}

int HT_GetNonChannelConfig(long lHandle, tagNonVGAVisualRect* pRect)
{
    return ExchangeRecord(lHandle, Call::GetNonChannelConfig, pRect);
}

int HT_GetIPSlotCardIP(long lHandle, tagIPSLOTCARD_IP* pCard)
{
    return ExchangeRecord(lHandle, Call::GetIPSlotCardIP, pCard);
}

int HT_SetIPSlotCardIP(long lHandle, const tagIPSLOTCARD_IP* pCard)
{
    return SendRecord(lHandle, Call::SetIPSlotCardIP, pCard);
}

// ---- Screen groups ---------------------------------------------------------------------------

int HT_GetScreenWallEnableStatus(long lHandle, int nGroup, int* pnEnable)
{
    return QueryInt(lHandle, Call::GetScreenWallEnableStatus, {nGroup}, pnEnable);
}

int HT_GetCombMode(long lHandle, tagSCREEN_COMB_MODE* pMode)
{
    return ExchangeRecord(lHandle, Call::GetCombMode, pMode);
}

int HT_GetScreenWallResolution(long lHandle, tagSCREEN_RESOLUTIONEX* pResolution, long* plMode)
{
    return ExchangeRecordAndInt(lHandle, Call::GetScreenWallResolution, pResolution, plMode);
}

int HT_QueryWindowList(long lHandle, int nGroup, tagWINCONTEXTLIST** ppList)
{
    Writer request;
    request.Int(nGroup);
    return QueryList<tagWINCONTEXTLIST, tagWINDOWITEM>(lHandle, Call::QueryWindowList, request, ppList);
}

int HT_DestroyWindowList(tagWINCONTEXTLIST* pList)
{
    return DestroyList(pList);
}

int HT_DestroyWindowList(tagWINCONTEXTLIST** ppList)
{
    return DestroyListAt(ppList);
}

// ---- Output settings of the screen groups ------------------------------------------------------

int HT_SetScreenWallEnableStatus(long lHandle, int nGroup, int nEnable)
{
    return SendInts(lHandle, Call::SetScreenWallEnableStatus, {nGroup, nEnable});
}

int HT_SetCombMode(long lHandle, const tagSCREEN_COMB_MODE* pMode, long lWindows)
{
    if (!pMode || !FitsInt({lWindows}))
        return 0;
    Writer request;
    request.Record(*pMode);
    request.Int(static_cast<int32_t>(lWindows));
    return Command(lHandle, Call::SetCombMode, request);
}

int HT_SetScreenWallResolution2(long lHandle, const tagSCREEN_RESOLUTIONEX* pResolution, char* pszText)
{
    return SendRecordForText(lHandle, Call::SetScreenWallResolution2, pResolution, pszText);
}

int HT_SetScreenWallResolution3_sdi(long lHandle, const tagSCREEN_RESOLUTIONEX* pResolution)
{
    return SendRecord(lHandle, Call::SetScreenWallResolution3Sdi, pResolution);
}

int HT_SetScreenWallResolution(long lHandle, const tagSCREEN_RESOLUTIONEX* pResolution)
{
    return SendRecord(lHandle, Call::SetScreenWallResolution, pResolution);
}

int KORVATHS_500_SetScreenWallResolution(long lHandle, const tagOUTPUT_CHANNL_RESOLUTION* pResolution)
{
    return SendRecord(lHandle, Call::Korvath500SetScreenWallResolution, pResolution);
}

int KORVATHS_500_SetScreenWallResolution2(long lHandle, const tagOUTPUT_CHANNL_RESOLUTION* pResolution,
                                          char* pszText)
{
    return SendRecordForText(lHandle, Call::Korvath500SetScreenWallResolution2, pResolution, pszText);
}

// ---- Test patterns -------------------------------------------------------------------------------

int HT_TModeFun(long lHandle, const tagTGRID_RGB_MODE* pMode)
{
    return SendRecord(lHandle, Call::TModeFun, pMode);
}

// ---- Windows -------------------------------------------------------------------------------------

int HT_OpenWindow(long lHandle, const tagWINCONTEXT* pContext)
{
    return SendRecord(lHandle, Call::OpenWindow, pContext);
}

int HT_MoveWindowEx(long lHandle, const tagWINCONTEXT* pContext)
{
    return SendRecord(lHandle, Call::MoveWindowEx, pContext);
}

int HT_ReadWindow(long lHandle, tagWINCONTEXT* pContext)
{
    return ExchangeRecord(lHandle, Call::ReadWindow, pContext);
}

int HT_ChangeWindowSignalSource(long lHandle, const tagSIGNAL_INNER_DEPA* pSource)
{
    return SendRecord(lHandle, Call::ChangeWindowSignalSource, pSource);
}

int HT_ShutDownWindow(long lHandle, int nWindowId)
{
    return SendInts(lHandle, Call::ShutDownWindow, {nWindowId});
}

int HT_TorbWindow(long lHandle, int nWindowId, tgaWINDOWPOS_LEVEL level)
{
    return SendInts(lHandle, Call::TorbWindow, {nWindowId, static_cast<int>(level)});
}

int HT_ResetAllWindows(long lHandle, int nGroup)
{
    return SendInts(lHandle, Call::ResetAllWindows, {nGroup});
}

// ---- Scenes ----------------------------------------------------------------------------------------

int HT_CallScene(long lHandle, int nScene)
{
    return SendInts(lHandle, Call::CallScene, {nScene});
}

int HT_CallSceneByScrGroupID(long lHandle, int nScene, int nGroup)
{
    return SendInts(lHandle, Call::CallSceneByScrGroupID, {nScene, nGroup});
}

int HT_SaveSceneByScrGroupID(long lHandle, int nScene, int nGroup)
{
    return SendInts(lHandle, Call::SaveSceneByScrGroupID, {nScene, nGroup});
}

int HT_SaveScene(long lHandle, int nScene)
{
    return SendInts(lHandle, Call::SaveScene, {nScene});
}

int HT_GetScreenWallResolutionPassby(long lHandle, tagSCREEN_RESOLUTION_PASSBY* pRecord)
{
    return ExchangeRecord(lHandle, Call::GetScreenWallResolutionPassby, pRecord);
}

// ---- IP decoder cards --------------------------------------------------------------------------------

int HT_SetIPSlotCardURL(long lHandle, const tagIPSLOTCARD_URL* pUrl)
{
    // A line without its terminator would be cut or read past by the card; refuse it here.
    if (!pUrl || strnlen(pUrl->szUrl, sizeof(pUrl->szUrl)) == sizeof(pUrl->szUrl))
        return 0;
    return SendRecord(lHandle, Call::SetIPSlotCardURL, pUrl);
}

int HT_GetIPSlotCardURL(long lHandle, tagIPSLOTCARD_URL* pUrl)
{
    if (!pUrl)
        return 0;
    Writer request;
    request.Record(*pUrl);
    return Invoke(lHandle, Call::GetIPSlotCardURL, request, [&](Reader& r) {
        std::string text;
        if (!r.Text(text) || !r.Done())
            return false;
        CopyText(text, pUrl->szUrl, static_cast<int>(sizeof(pUrl->szUrl)));
        return true;
    });
}

// ---- Korvath 500 mixed matrix ------------------------------------------------------------------------

int KORVATHS_500_GetScreenWallResolution(long lHandle, long* plMode, tagOUTPUT_CHANNL_RESOLUTION* pResolution)
{
    return ExchangeRecordAndInt(lHandle, Call::Korvath500GetScreenWallResolution, pResolution, plMode);
}

int KORVATHS_500_QueryInputOutputMap(long lHandle, tagSWITCH_CHANNEL* pChannel)
{
    return ExchangeRecord(lHandle, Call::Korvath500QueryInputOutputMap, pChannel);
}

int KORVATHS_500_GetLogPhyMapChanList(long lHandle, tagLOGPHY_MAP_CHANNEL_LIST** ppList)
{
    return QueryList<tagLOGPHY_MAP_CHANNEL_LIST, tagLOGPHY_MAP_CHANNEL>(lHandle, Call::Korvath500GetLogPhyMapChanList,
                                                                        Writer(), ppList);
}

int KORVATHS_500_DestroyLogPhiMapChanList(tagLOGPHY_MAP_CHANNEL_LIST* pList)
{
    return DestroyList(pList);
}

int KORVATHS_500_DestroyLogPhiMapChanList(tagLOGPHY_MAP_CHANNEL_LIST** ppList)
{
    return DestroyListAt(ppList);
}

int KORVATHS_500_SwithChannel(long lHandle, tagSWITCH_CHANNEL* pChannel)
{
    return SendRecord(lHandle, Call::Korvath500SwithChannel, pChannel);
}

int KORVATHS_500_SetLogPhyChanMap(long lHandle, const tagLOG_PHY_MAP* pMap)
{
    return SendRecord(lHandle, Call::Korvath500SetLogPhyChanMap, pMap);
}

int KORVATHS_500_ResetLogPhyChanMapList(long lHandle)
{
    return Command(lHandle, Call::Korvath500ResetLogPhyChanMapList, Writer());
}

int HT_GetOutputChannelMapList(long lHandle, int nWall, tagOUTPUT_CHANNEL_MAP_LIST** ppList)
{
    return QueryList<tagOUTPUT_CHANNEL_MAP_LIST, tagOUTPUT_CHANNEL_MAP>(lHandle, Call::GetOutputChannelMapList,
                                                                        IntsRequest({nWall}), ppList);
}

int HT_DestroyOutputChannelMapList(tagOUTPUT_CHANNEL_MAP_LIST** ppList)
{
    return DestroyListAt(ppList);
}

int HT_SetOutputChannelMap(long lHandle, const tagOUTPUT_CHANNEL_MAP* pMap)
{
    return SendRecord(lHandle, Call::SetOutputChannelMap, pMap);
}

// ---- SDI matrix ----------------------------------------------------------------------------------------

int SDI_MATRIX_GetInputOutputCount(long lHandle, long& lInputs, long& lOutputs)
{
    return QueryCounts(lHandle, Call::SdiMatrixGetInputOutputCount, Writer(), lInputs, lOutputs);
}

int SDI_MATRIX_GetInputOutputCount(long lHandle, int* pnInputs, int* pnOutputs)
{
    if (!pnInputs || !pnOutputs)
        return 0;
    long inputs = 0, outputs = 0;
    if (!SDI_MATRIX_GetInputOutputCount(lHandle, inputs, outputs))
        return 0;
    *pnInputs = static_cast<int>(inputs);
    *pnOutputs = static_cast<int>(outputs);
    return 1;
}

int SDI_MATRIX_GetInputOutputMap(long lHandle, std::vector<_SDI_MATRIX_ITEM>& items)
{
    return Invoke(lHandle, Call::SdiMatrixGetInputOutputMap, Writer(), [&](Reader& r) {
        int32_t count = 0;
        if (!r.ListCount(sizeof(_SDI_MATRIX_ITEM), count))
            return false;
        std::vector<_SDI_MATRIX_ITEM> routes(static_cast<size_t>(count));
        for (_SDI_MATRIX_ITEM& item : routes)
            r.Record(item);
        if (!r.Done())
            return false;
        items = std::move(routes);
        return true;
    });
}

int SDI_MATRIX_Switch(long lHandle, long lInput, long lOutput, long lColumns, long lRows)
{
    if (!FitsInt({lInput, lOutput, lColumns, lRows}))
        return 0;
    return SendInts(lHandle, Call::SdiMatrixSwitch,
                    {static_cast<int>(lInput), static_cast<int>(lOutput), static_cast<int>(lColumns),
                     static_cast<int>(lRows)});
}

int SDI_MATRIX_One2One(long lHandle)
{
    return Command(lHandle, Call::SdiMatrixOne2One, Writer());
}

// ---- Single splicing processor -------------------------------------------------------------------------

int SplitOne_HDMIStatus(long lHandle, int nOutput, int nState)
{
    return SendInts(lHandle, Call::SplitOneHDMIStatus, {nOutput, nState});
}

int SplitOne_GetScreenWallResolution(long lHandle, tagSCREEN_RESOLUTIONEX* pResolution)
{
    return QueryRecord(lHandle, Call::SplitOneGetScreenWallResolution, pResolution);
}

int SplitOne_SetScreenWallResolution(long lHandle, int nWidth, int nHeight, int nRefreshRate)
{
    return SendInts(lHandle, Call::SplitOneSetScreenWallResolution, {nWidth, nHeight, nRefreshRate});
}

// ---- Background pictures ---------------------------------------------------------------------------------

namespace {

// A name the processor listed, as the caller's 260-byte field takes it: cut to 259 bytes (not
// inside a character) and terminated.
void CopyName(const std::string& name, char (&field)[tagTRANS_BACK_GROUND_PIC::kPathSize])
{
    const std::string_view cut = platform::CutAnsi(name, sizeof(field) - 1);
    std::memcpy(field, cut.data(), cut.size());
    field[cut.size()] = '\0';
}

// What the processor is told of one file: its name, size and the first bytes (the bitmap's
// headers); false for a file that cannot be read or is too large for the protocol.
bool DescribeFile(const char* path, CContrlUpload::File* file, Writer* announce)
{
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::ReadOnly) || f.isSequential() || f.size() > std::numeric_limits<int32_t>::max())
        return false;
    constexpr qint64 kHeaders = 54;  // file header and information header of a bitmap
    const QByteArray headers = f.read(std::min(kHeaders, f.size()));
    if (headers.size() != std::min(kHeaders, f.size()))
        return false;
    // The processor keeps the last part of the path, as all its texts, in the ANSI code page.
    const std::string name = platform::ToAnsi(QFileInfo(f.fileName()).fileName());
    announce->Text(platform::CutAnsi(name, tagTRANS_BACK_GROUND_PIC::kPathSize - 1));
    announce->Int(static_cast<int32_t>(f.size()));
    announce->Text(std::string_view(headers.constData(), static_cast<size_t>(headers.size())));
    file->path = path;
    file->size = static_cast<uint32_t>(f.size());
    return true;
}

}  // namespace

int HT_SetProcessCallBack(long lHandle, void* pUser, HT_TRANSFER_CALLBACK pfnCallback)
{
    std::shared_ptr<TransferSink> sink;
    {
        Library& lib = Lib();
        std::lock_guard<std::mutex> guard(lib.lock);
        if (lib.handles.count(lHandle) == 0 && !(lib.pFake && lib.pFake->Owns(lHandle)))
            return 0;
        sink = lib.states[lHandle].sink;
    }
    // Waits for a report in progress on another thread; none reaches the old callback after this.
    std::lock_guard<std::recursive_mutex> guard(sink->lock);
    sink->pfn = pfnCallback;
    sink->pUser = pUser;
    return 1;
}

uint32_t HT_GetLastError(long lHandle)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    const auto it = lib.states.find(lHandle);
    return it == lib.states.end() ? 0 : it->second.dwLastError;
}

std::stop_token contrl::SetThreadCallStop(std::stop_token stop)
{
    std::swap(ThreadCallStop(), stop);
    return stop;
}

bool contrl::LastCallUnanswered(long lHandle)
{
    const std::map<long, bool>& unanswered = ThreadUnanswered();
    const auto it = unanswered.find(lHandle);
    return it != unanswered.end() && it->second && KnownHandle(lHandle);
}

uint64_t contrl::LastAnsweredOrder()
{
    return CContrlConnection::LastAnswered();
}

bool contrl::LinkDown(long lHandle)
{
    if (FakeOwning(lHandle))
        return false;
    const std::shared_ptr<CContrlConnection> connection = Find(lHandle);
    return connection && connection->IsDropped();
}

contrl::UnansweredHook contrl::SetUnansweredHook(UnansweredHook hook)
{
    std::lock_guard<std::mutex> guard(g_unansweredHookLock);
    return std::exchange(g_unansweredHook, std::move(hook));
}

int HT_GetBackgroundFileList(long lHandle, tagTRANS_BACK_GROUND_PIC* pList)
{
    if (!pList)
        return 0;
    return Invoke(lHandle, Call::GetBackgroundFileList, Writer(), [&](Reader& r) {
        int32_t count = 0;
        if (!r.Int(count) || count < 0)
            return false;
        // Built aside (the record is large) and copied only when the whole reply read right.
        auto filled = std::make_unique<tagTRANS_BACK_GROUND_PIC>();
        std::string name;
        for (int32_t i = 0; i < count; ++i) {
            if (!r.Text(name))
                return false;
            if (i < tagTRANS_BACK_GROUND_PIC::kMaxFiles)
                CopyName(name, filled->szPath[i]);
        }
        if (!r.Done())
            return false;
        filled->nCount = std::min<int32_t>(count, tagTRANS_BACK_GROUND_PIC::kMaxFiles);
        *pList = *filled;
        return true;
    });
}

int HT_GetBackgroundPicture(long lHandle, tagENABLE_BACKGROUND_PIC_OPT* pOption)
{
    return ExchangeRecord(lHandle, Call::GetBackgroundPicture, pOption);
}

int HT_SetBackgroundPicture(long lHandle, const tagENABLE_BACKGROUND_PIC_OPT* pOption)
{
    return SendRecord(lHandle, Call::SetBackgroundPicture, pOption);
}

int HT_GetBackgroundPictureList(long lHandle, std::vector<_tgaFileInfo>& pictures)
{
    return Invoke(lHandle, Call::GetBackgroundPictureList, Writer(), [&](Reader& r) {
        int32_t count = 0;
        if (!r.ListCount(sizeof(_tgaFileInfo), count))
            return false;
        std::vector<_tgaFileInfo> read(static_cast<size_t>(count));
        for (_tgaFileInfo& item : read) {
            r.Record(item);
            item.szName[sizeof(item.szName) - 1] = '\0';
        }
        if (!r.Done())
            return false;
        pictures = std::move(read);
        return true;
    });
}

int HT_GetBackgroundPictureEx(long lHandle, tagBACK_GROUND_FLASH* pPicture)
{
    return ExchangeRecord(lHandle, Call::GetBackgroundPictureEx, pPicture);
}

int HT_SetBackgroundContext(long lHandle, const tagTRANS_BACK_GROUND_PIC* pFiles)
{
    // A record the caller filled wrongly is refused before the processor hears of it.
    const auto refuse = [lHandle] {
        SetLastError(lHandle, 0);
        return 0;
    };
    if (!pFiles || pFiles->nCount < 1 || pFiles->nCount > tagTRANS_BACK_GROUND_PIC::kMaxFiles)
        return refuse();
    for (int i = 0; i < pFiles->nCount; ++i)
        if (!std::memchr(pFiles->szPath[i], '\0', sizeof(pFiles->szPath[i])) || pFiles->szPath[i][0] == '\0')
            return refuse();
    if (!KnownHandle(lHandle))
        return 0;
    std::vector<CContrlUpload::File> files(static_cast<size_t>(pFiles->nCount));
    Writer announce;
    announce.Int(pFiles->nCount);
    for (int i = 0; i < pFiles->nCount; ++i)
        if (!DescribeFile(pFiles->szPath[i], &files[static_cast<size_t>(i)], &announce))
            return refuse();

    Library& lib = Lib();
    std::unique_ptr<CContrlUpload> finished;
    std::shared_ptr<TransferSink> sink;
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        HandleState& state = lib.states[lHandle];
        if (state.bStartingUpload || (state.upload && !state.upload->Done())) {
            state.dwLastError = 0;
            return 0;  // one transfer per handle at a time
        }
        state.bStartingUpload = true;
        finished = std::move(state.upload);
        sink = state.sink;
    }
    finished.reset();

    const int announced = Invoke(lHandle, Call::SetBackgroundContext, announce, [](Reader& r) { return r.Done(); });
    std::lock_guard<std::mutex> guard(lib.lock);
    const auto it = lib.states.find(lHandle);
    if (it == lib.states.end())
        return 0;  // the library was ended meanwhile
    it->second.bStartingUpload = false;
    if (!announced)
        return 0;
    // The thread waits for the library's lock before its first piece, so it starts once this
    // call lets go of it.
    it->second.upload = std::make_unique<CContrlUpload>(
        std::move(files),
        [lHandle](const CContrlUpload::Next& next, const CContrlUpload::Answered& answered, std::stop_token stop) {
            return StreamPieces(lHandle, next, answered, stop);
        },
        [sink](int finished, unsigned long current, unsigned long total, float seconds) {
            sink->Report(finished, current, total, seconds);
        });
    return 1;
}

int HT_ResetMemorySlot(long lHandle)
{
    return Command(lHandle, Call::ResetMemorySlot, Writer());
}

// ---- Preview encoders ----------------------------------------------------------------------------------

int HT_GetJPGEncoderList(long lHandle, tagJPEGDecoderList* pList)
{
    if (!pList)
        return 0;
    return Invoke(lHandle, Call::GetJPGEncoderList, Writer(), [&](Reader& r) {
        int32_t count = 0;
        if (!r.ListCount(sizeof(int32_t), count) || count > tagJPEGDecoderList::kMaxEncoders)
            return false;
        tagJPEGDecoderList filled;
        filled.nCount = count;
        for (int32_t i = 0; i < count; ++i)
            r.Int(filled.nEncoderIds[i]);
        if (!r.Done())
            return false;
        *pList = filled;
        return true;
    });
}

int HT_GetJPGEncoderIP(long lHandle, tagIPSLOTCARD_IP* pEncoder)
{
    return ExchangeRecord(lHandle, Call::GetJPGEncoderIP, pEncoder);
}

int HT_SetJPGEncoderIP(long lHandle, const tagIPSLOTCARD_IP* pEncoder)
{
    return SendRecord(lHandle, Call::SetJPGEncoderIP, pEncoder);
}

int HT_GetJPGEncoderMode(long lHandle, int nEncoderId, char* pszText)
{
    if (!pszText)
        return 0;
    return Invoke(lHandle, Call::GetJPGEncoderMode, IntsRequest({nEncoderId}), [&](Reader& r) {
        std::string text;
        if (!r.Text(text) || !r.Done())
            return false;
        CopyText(text, pszText, kEncoderModeTextSize);
        return true;
    });
}

int HT_SetJPGEncoderMode(long lHandle, int nEncoderId, int nMode)
{
    return SendInts(lHandle, Call::SetJPGEncoderMode, {nEncoderId, nMode});
}

// ---- Inputs and the serial loop-out ----------------------------------------------------------------------

int HT_FontOverlayDownloadHistryFile(long lHandle, int nController, int nSlot, int nPicture)
{
    return SendInts(lHandle, Call::FontOverlayDownloadHistryFile, {nController, nSlot, nPicture});
}

int HT_FontOverlayContextFun(long lHandle, const tagOVERLAPCONTEXT* pContext)
{
    // An unterminated text would have the processor read past its field.
    if (!pContext || !std::memchr(pContext->szFaceName, '\0', sizeof(pContext->szFaceName)) ||
        !std::memchr(pContext->szText, '\0', sizeof(pContext->szText)))
        return 0;
    return SendRecord(lHandle, Call::FontOverlayContextFun, pContext);
}

int HT_GetVgaChannelConfig(long lHandle, tagVGAChannelConfig* pConfig)
{
    return ExchangeRecord(lHandle, Call::GetVgaChannelConfig, pConfig);
}

int HT_SetVgaChannelConfig(long lHandle, const tagVGAChannelConfig* pConfig)
{
    return SendRecord(lHandle, Call::SetVgaChannelConfig, pConfig);
}

int HT_ResetVgaChannelConfig(long lHandle, int nChannel)
{
    return SendInts(lHandle, Call::ResetVgaChannelConfig, {nChannel});
}

int HT_GetNVPParam51(long lHandle, tagNVPParamConfig* pConfig)
{
    return ExchangeRecord(lHandle, Call::GetNVPParam51, pConfig);
}

int HT_SetNVPParam51(long lHandle, const tagNVPParamConfig* pConfig)
{
    return SendRecord(lHandle, Call::SetNVPParam51, pConfig);
}

int HT_GetNVPParam(long lHandle, tagNVPParamConfig* pConfig)
{
    return ExchangeRecord(lHandle, Call::GetNVPParam, pConfig);
}

int HT_SetNVPParam(long lHandle, const tagNVPParamConfig* pConfig)
{
    return SendRecord(lHandle, Call::SetNVPParam, pConfig);
}

int HT_ResetNVPParam(long lHandle, int nChannel)
{
    return SendInts(lHandle, Call::ResetNVPParam, {nChannel});
}

int HT_GetVgaMode(long lHandle, int nChannel, int* pnMode)
{
    return QueryInt(lHandle, Call::GetVgaMode, {nChannel}, pnMode);
}

int HT_SetVgaMode(long lHandle, int nChannel, int nMode)
{
    return SendInts(lHandle, Call::SetVgaMode, {nChannel, nMode});
}

int HT_SetChanenlEdid(long lHandle, const tagCHANEL_EDID* pEdid)
{
    // An input takes at most two 128-byte EDID blocks; a longer count is a mistake of the caller's
    // that would have the processor refuse it at best.
    if (!pEdid || !pEdid->pData || pEdid->nCount < 1 || pEdid->nCount > tagCHANEL_EDID::kMaxBytes)
        return 0;
    Writer request;
    request.Int(pEdid->nChannel);
    request.Text(std::string_view(reinterpret_cast<const char*>(pEdid->pData), static_cast<size_t>(pEdid->nCount)));
    return Command(lHandle, Call::SetChanenlEdid, request);
}

int HT_Passthough(long lHandle, const char* pData, int nLength)
{
    return SendBlock(lHandle, Call::Passthough, pData, nLength);
}

int HT_SendRawData(long lHandle, const char* pData, int nLength)
{
    return SendBlock(lHandle, Call::SendRawData, pData, nLength);
}

int HT_SendRawDataCallback(long lHandle, const char* pData, int nLength, char* pAnswer, int* pnAnswerLength)
{
    if (!pData || nLength < 1 || !pnAnswerLength || *pnAnswerLength < 0 || (!pAnswer && *pnAnswerLength > 0))
        return 0;
    const int capacity = *pnAnswerLength;
    Writer request;
    request.Text(std::string_view(pData, static_cast<size_t>(nLength)));
    request.Int(capacity);
    return Invoke(lHandle, Call::SendRawDataCallback, request, [&](Reader& r) {
        std::string answer;
        if (!r.Text(answer) || !r.Done())
            return false;
        // The processor is told the room there is; a longer answer is still cut here.
        const size_t n = std::min(answer.size(), static_cast<size_t>(capacity));
        if (n > 0)
            std::memcpy(pAnswer, answer.data(), n);
        *pnAnswerLength = static_cast<int>(n);
        return true;
    });
}

// ---- The processor's network address ---------------------------------------------------------------------

int HT_GetIPConfig(long lHandle, tagIPMACConfig* pConfig)
{
    return QueryRecord(lHandle, Call::GetIPConfig, pConfig);
}

int HT_SetIPConfig(long lHandle, const tagIPMACConfig* pConfig)
{
    return SendRecord(lHandle, Call::SetIPConfig, pConfig);
}

// ---- Audio cards ---------------------------------------------------------------------------------------

int HT_GetAudioCardInfor(long lHandle, tagAudioInfor* pInfo)
{
    return ExchangeRecord(lHandle, Call::GetAudioCardInfor, pInfo);
}

int HT_DestroyAudioCardInfor(tagAudioInfor* pInfo)
{
    if (!pInfo)
        return 0;
    *pInfo = tagAudioInfor();
    return 1;
}

int HT_GetAudioCardCount(long lHandle, long lCard, long& lInputs, long& lOutputs)
{
    if (!FitsInt({lCard}))
        return 0;
    return QueryCounts(lHandle, Call::GetAudioCardCount, IntsRequest({static_cast<int>(lCard)}), lInputs, lOutputs);
}

int HT_GetAudioChannelMap(long lHandle, int nCard, tagAudioChannelMapST* pRecords)
{
    // The caller's array holds 16 records and nothing tells the library otherwise: a reply of
    // any other count is refused whole rather than written past it or only half.
    constexpr int kRecords = 16;
    if (!pRecords)
        return 0;
    return Invoke(lHandle, Call::GetAudioChannelMap, IntsRequest({nCard}), [&](Reader& r) {
        int32_t count = 0;
        if (!r.ListCount(sizeof(tagAudioChannelMapST), count) || count != kRecords)
            return false;
        tagAudioChannelMapST records[kRecords];
        for (tagAudioChannelMapST& record : records)
            r.Record(record);
        if (!r.Done())
            return false;
        std::copy(std::begin(records), std::end(records), pRecords);
        return true;
    });
}

int HT_AudioSwitch(long lHandle, int nCard, int nInput, int nOutput, int bOn)
{
    return SendInts(lHandle, Call::AudioSwitch, {nCard, nInput, nOutput, bOn});
}

// ---- Screen synchronisation -------------------------------------------------------------------------

int HT_GetScreenSynModeType(long lHandle, int nPanel, int* pnValue)
{
    return QueryInt(lHandle, Call::GetScreenSynModeType, {nPanel}, pnValue);
}

int HT_SetScreenSynModeType(long lHandle, int nPanel, int nValue)
{
    return SendInts(lHandle, Call::SetScreenSynModeType, {nPanel, nValue});
}

// ---- Settings of our own ---------------------------------------------------------------------

namespace contrl {

void SetFakeProcessor(FakeProcessor* pFake)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    lib.pFake = pFake;
}

void SetTimeouts(const Timeouts& timeouts)
{
    Timeouts t = timeouts;
    t.nConnectMs = std::max(1, t.nConnectMs);
    t.nSendMs = std::max(1, t.nSendMs);
    t.nReceiveMs = std::max(1, t.nReceiveMs);
    t.nReconnectMs = std::max(1, t.nReconnectMs);
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    lib.timeouts = t;
}

Timeouts GetTimeouts()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    return lib.timeouts;
}

int RunningWorkerCount()
{
    return CContrlConnection::RunningWorkers();
}

std::vector<std::string> SentCalls()
{
    return CContrlConnection::SentCalls();
}

void ForgetSentCalls()
{
    CContrlConnection::ForgetSentCalls();
}

}  // namespace contrl
