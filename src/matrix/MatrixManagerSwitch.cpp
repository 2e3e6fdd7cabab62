// Switching a matrix input to a matrix output through the matrix's driver, the routes this
// leaves in memory and in the route document, and choosing which output a matrix input put on
// the wall goes through.
#include "matrix/MatrixManager.h"
#include "matrix/MatrixDriver.h"
#include "matrix/MatrixRouteDocument.h"

#include "app/Language.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/Prompt.h"

#include <algorithm>

using matrixdoc::Append;
using matrixdoc::ForEachListed;

namespace {

// GetMatrixLink refuses ids outside 1 to this limit, and with them the switches and closes that
// start from it.
constexpr int kMaxMatrixId = 6;
constexpr int kSdiMatrix = 7;  // the SDI matrix processor
constexpr int kMixMatrix = 8;  // the MIX matrix processor of the Korvath 500 family

// Undoes the packing of a wiring key, which holds the processor input above the low eight bits and
// the sub-input within them: key 773 is 3 * 256 + 5, so processor input 3, sub-input 5.
int ProcessorInputOfKey(int key)
{
    return (key >> 8) & 255;
}

// These types are switched over the processor's own link; the link flags that choose between
// plug-in and ASCII are not consulted for them.
bool IsMatrixProcessor(int type)
{
    return type == kSdiMatrix || type == kMixMatrix;
}

// The drivers tell only that a switch failed; a processor link that did not open tells the
// matrix could not be reached.
void NotifyMatrixFailed(DeviceFailure failure, int matrixId, int input, int output)
{
    // The order is matrix, input, output. Callers pass the logical input, the number the operator
    // chose, while the log lines carry the physical one.
    NotifyOperator(failure, {QString::number(matrixId), QString::number(input), QString::number(output)});
}

}  // namespace

// The manager keeps the bare pointer and does not delete it here, so the driver must outlive its
// use. Passing null returns to the program's own driver.
void CMatrixManager::SetDriver(IMatrixDriver* driver)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_pDriver = driver;
}

// Takes no lock itself: Switch and Close call it with m_lock held and use the reference under that
// same lock, so SetDriver cannot exchange the driver in the middle of an operation.
IMatrixDriver& CMatrixManager::Driver() const
{
    return m_pDriver ? *m_pDriver : ProgramMatrixDriver();
}

// ---- Windows ----

int CMatrixManager::SetWindowSource(int windowId, int source)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    mapWindowSources[windowId] = source;
    return 1;
}

// Scans the windows without locking; the choosing methods that call it already hold m_lock. The
// comparison is with the bare processor input number, not with a wiring key.
bool CMatrixManager::IsShown(int processorInput) const
{
    return std::any_of(mapWindowSources.begin(), mapWindowSources.end(),
                       [processorInput](const auto& w) { return w.second == processorInput; });
}

// ---- Switching ----

int CMatrixManager::GetMatrixLink(int matrixId, tagMatrixInfo* out, tagMatrixLinkFlags* outFlags) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // An id out of range leaves both out parameters untouched, whereas an id in range that has no
    // record still gets its flags written below. The return value tells only whether a record was
    // found.
    if (matrixId < 1 || matrixId > kMaxMatrixId)
        return 0;
    const auto flags = mapLinkFlags.find(matrixId);
    if (outFlags)
        *outFlags = flags == mapLinkFlags.end() ? tagMatrixLinkFlags() : flags->second;
    // The first record with the id wins, in the order of the factories and of the matrices within
    // them.
    for (const tagMatrixFactoryRes& factory : vecFactories) {
        for (const tagMatrixInfo& m : factory.vecMatrix) {
            if (m.nMatrixId == matrixId) {
                if (out)
                    *out = m;
                return 1;
            }
        }
    }
    return 0;
}

// The route always goes to memory once the switch succeeds, but to the route document only when
// the output is wired to a processor input.
int CMatrixManager::SwitchChannel(int matrixId, int input, int output)
{
    return Switch(matrixId, input, output, false, CurrentControllerAddress());
}

// Unlike SwitchChannel, this writes the route to the document even for an output that no processor
// input is wired to.
int CMatrixManager::SwitchChannelAndRecord(int matrixId, int input, int output)
{
    return Switch(matrixId, input, output, true, CurrentControllerAddress());
}

// Under the manager's lock: a layout worker switching from its own thread must not interleave
// with the operator's switch on the same link or document.
int CMatrixManager::Switch(int matrixId, int input, int output, bool record, const ControllerAddress& controller)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    tagMatrixInfo m;
    tagMatrixLinkFlags flags;
    // An unknown matrix or an output beyond its count ends here, before anything is sent, logged
    // or stored.
    if (!GetMatrixLink(matrixId, &m, &flags) || output > m.nOutputCount)
        return 0;
    // Only the driver and the log get the physical number. If logical input 3 is mapped to
    // physical 19, the device is told 19 while mapRoutes, the document and the operator's notice
    // keep 3, so later lookups must use logical inputs too.
    const int physical = LogicalToPhysical(matrixId, input);
    if (!m.bEnable)
        return 0;
    IMatrixDriver& driver = Driver();
    if (IsMatrixProcessor(m.nMatrixType)) {
        // The processor's own link is opened first; a switch it did not take leaves no route
        // that would claim otherwise.
        const bool reached = driver.ProcessorConnect(m);
        // The short circuit matters: no switch is sent over a link that did not open, and the
        // value of reached then selects which failure the operator is told.
        if (!reached || !driver.ProcessorSwitch(m, physical, output, controller)) {
            WriteLog(GetLogDir(), 0, "矩阵处理器切换失败 MatrixId =%d [%d ==> %d]", matrixId, physical, output);
            NotifyMatrixFailed(reached ? DeviceFailure::MatrixSwitch : DeviceFailure::MatrixUnreachable, matrixId,
                               input, output);
            return 0;
        }
    } else if (flags.bUsePlugin) {
        if (flags.bLoopThrough)
            WriteLog(GetLogDir(), 0, "矩阵通道切换 LibDivice: 串口环通 MatrixId=%d [%d ==> %d]", matrixId, physical,
                     output);
        else
            WriteLog(GetLogDir(), 0, "矩阵通道切换 LibDivice:  MatrixId =%d [%d ==> %d]", matrixId, physical, output);
        // A switch the matrix refused leaves no route that would claim otherwise.
        if (!driver.PluginSwitch(m.nProtocol, matrixId, physical, output)) {
            WriteLog(GetLogDir(), 0, "矩阵通道切换失败 MatrixId =%d [%d ==> %d]", matrixId, physical, output);
            NotifyMatrixFailed(DeviceFailure::MatrixSwitch, matrixId, input, output);
            return 0;
        }
    } else {
        WriteLog(GetLogDir(), 0, "矩阵通道切换 AsciiSwitchChannel ASCII 码 :  MatrixId =%d [%d ==> %d]", matrixId,
                 physical, output);
        driver.AsciiSwitch(m, flags.bLoopThrough, flags.bUsePlugin, physical, output);
    }
    // The failing branches above have returned by now, so the success notice and the stored route
    // belong to a switch that was not reported as failed.
    NotifyDeviceSucceeded(DeviceFailure::MatrixSwitch, {QString::number(matrixId)});
    // Routes are keyed by output: an output has one input, and a new switch replaces it, while one
    // input may feed several outputs.
    mapRoutes[matrixId][output] = input;
    // An unwired output is skipped unless asked for, which matches the normal reading of the
    // document, where routes to unwired outputs are dropped.
    if (record || IsWired(matrixId, output))
        WriteRouteRecord(matrixId, input, output);
    return 1;
}

void CMatrixManager::CloseChannel(int matrixId, int output)
{
    Close(matrixId, output, false);
}

// The output 0 is only a filler; Close does not use it when all is set.
void CMatrixManager::CloseAllChannels(int matrixId)
{
    Close(matrixId, 0, true);
}

// Sends the close to the device only. The routes in mapRoutes and in the document stay as they
// were, so route queries still report them afterwards. An unknown or disabled matrix is passed
// over silently.
void CMatrixManager::Close(int matrixId, int output, bool all)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    tagMatrixInfo m;
    tagMatrixLinkFlags flags;
    if (!GetMatrixLink(matrixId, &m, &flags) || !m.bEnable)
        return;
    IMatrixDriver& driver = Driver();
    if (IsMatrixProcessor(m.nMatrixType)) {
        // The processors have no close; the MIX one's link is opened for the switches to come.
        if (m.nMatrixType == kMixMatrix)
            driver.ProcessorConnect(m);
        return;
    }
    // From here the matrix is an external one: plug-in matrices are finished inside this block and
    // the rest fall through to the ASCII commands.
    if (flags.bUsePlugin) {
        // The plug-in has no close that gives bytes for the processor's loop-out.
        if (flags.bLoopThrough)
            return;
        if (all) {
            WriteLog(GetLogDir(), 0, "CloseAllChannel MatrixId= %d ", matrixId);
            driver.PluginCloseAll(m.nProtocol, matrixId);
        } else {
            WriteLog(GetLogDir(), 0, "CloseChannel MatrixId= %d ", matrixId);
            driver.PluginClose(m.nProtocol, matrixId, output);
        }
        return;
    }
    if (all)
        driver.AsciiCloseAll(m, flags.bLoopThrough, flags.bUsePlugin);
    else
        driver.AsciiClose(m, flags.bLoopThrough, flags.bUsePlugin, output);
}

// ---- Route records ----

bool CMatrixManager::IsWired(int matrixId, int output) const
{
    // The wiring is keyed by processor input, so finding an output means a scan of the values. It
    // runs under the lock that Switch already holds.
    return std::any_of(mapWiring.begin(), mapWiring.end(), [&](const auto& w) {
        return w.second.nMatrixId == matrixId && w.second.nMatrixOutput == output;
    });
}

// Changes the document in memory only: the caller must hold m_lock and call SaveRoutes afterwards,
// which lets many records share one write. Returns 1 when an existing record was changed, and 0
// both when a new one was added and when there is no MatrixMap to hold it.
int CMatrixManager::PutRouteRecord(int matrixId, int input, int output)
{
    TiXmlElement* matrixMap = matrixdoc::Child(EditableRoot(), {"RouteMap", "MatrixMap"});
    if (!matrixMap)
        return 0;
    TiXmlElement* matrix = matrixdoc::FindMatrix(matrixMap, matrixId);
    // The first route of a matrix the document does not list yet starts its element.
    if (!matrix)
        matrix = Append(matrixMap, "matrix", {{"id", matrixId}});
    // The visit has no early stop, so the test of found keeps the first match. A channel element
    // without input_id does not count as a record, and a new element is then appended beside it.
    TiXmlElement* found = nullptr;
    ForEachListed(matrix, "channel", [&](TiXmlElement* c) {
        int o = 0;
        if (!found && c->Attribute("input_id") && QueryDecimalAttribute(c, "output_id", &o) && o == output)
            found = c;
    });
    if (found) {
        found->SetAttribute("input_id", input);
        return 1;
    }
    Append(matrix, "channel", {{"output_id", output}, {"input_id", input}});
    return 0;
}

// A result of 0 does not mean failure, since a newly added record gives it too. The document is
// saved in either case.
int CMatrixManager::WriteRouteRecord(int matrixId, int input, int output)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int changed = PutRouteRecord(matrixId, input, output);
    SaveRoutes();
    return changed;
}

// The input is ignored because the output alone identifies a record within its matrix. Only the
// document changes: the route in mapRoutes stays in force.
int CMatrixManager::RemoveRouteRecord(int matrixId, int, int output)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    TiXmlElement* matrix = matrixdoc::FindMatrix(matrixdoc::Child(EditableRoot(), {"RouteMap", "MatrixMap"}), matrixId);
    TiXmlElement* found = nullptr;
    ForEachListed(matrix, "channel", [&](TiXmlElement* c) {
        int o = 0;
        if (!found && c->Attribute("input_id") && QueryDecimalAttribute(c, "output_id", &o) && o == output)
            found = c;
    });
    // RemoveChild also deletes the element in TinyXML, so from here on found may be compared with
    // null but not dereferenced.
    if (found)
        matrix->RemoveChild(found);
    SaveRoutes();
    return found ? 1 : 0;
}

// Rewrites the routes in memory and in the document without sending any switch to the matrices. An
// enabled matrix with 4 outputs gets 1 to 1, 2 to 2, 3 to 3 and 4 to 4; disabled ones keep their
// routes.
void CMatrixManager::ResetRoutesOneToOne()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // One write of the document for all the records, not one per output.
    for (const tagMatrixFactoryRes& factory : vecFactories) {
        for (const tagMatrixInfo& m : factory.vecMatrix) {
            if (!m.bEnable)
                continue;
            for (int n = 1; n <= m.nOutputCount; ++n) {
                mapRoutes[m.nMatrixId][n] = n;
                PutRouteRecord(m.nMatrixId, n, n);
            }
        }
    }
    SaveRoutes();
}

// ---- Route and wiring queries ----

int CMatrixManager::FindRoutedOutput(int matrixId, int input, int* outOutput) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto routes = mapRoutes.find(matrixId);
    if (routes == mapRoutes.end())
        return 0;
    // The scan goes by ascending output, so an input on several outputs yields the lowest: with
    // outputs 2 and 5 both carrying input 7, asking for 7 gives 2. Without a match outOutput is
    // not written.
    for (const auto& [output, routed] : routes->second) {
        if (routed == input) {
            *outOutput = output;
            return 1;
        }
    }
    return 0;
}

// Looks for an output that both carries the input and is wired to a processor input. If input 7 is
// on outputs 2 and 5 and only 5 is wired, the result is 5, where FindRoutedOutput would give 2. On
// 0 outOutput may already hold an unwired output, so the out parameters count only when 1 is
// returned.
int CMatrixManager::FindInputRoute(int matrixId, int input, int* outOutput, int* outProcessorInput,
                                   int* outSub) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto routes = mapRoutes.find(matrixId);
    if (routes == mapRoutes.end())
        return 0;
    for (const auto& [output, routed] : routes->second) {
        if (routed != input)
            continue;
        *outOutput = output;
        for (const auto& [key, w] : mapWiring) {
            if (w.nMatrixId != matrixId || w.nMatrixOutput != output)
                continue;
            *outProcessorInput = key >> 8;
            *outSub = key & 255;
            // Processor input 0 is no usable target, so such an entry does not end the search.
            if (*outProcessorInput > 0)
                return 1;
        }
    }
    return 0;
}

// The reverse of the wiring lookup, from matrix output to processor input. An output cabled to
// several processor inputs gives the entry that comes first in key order.
int CMatrixManager::FindControllerInput(int matrixId, int matrixOutput, int* outProcessorInput, int* outSub) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const auto& [key, wiring] : mapWiring) {
        if (wiring.nMatrixId == matrixId && wiring.nMatrixOutput == matrixOutput) {
            *outProcessorInput = ProcessorInputOfKey(key);
            *outSub = key & 255;
            return 1;
        }
    }
    return 0;
}

// Hands out the wired outputs of a matrix in turn, in key order, and 0 when it has none. Whether
// an output is in use on the wall plays no part.
int CMatrixManager::NextBoundOutput(int matrixId)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<int> outputs;
    for (const auto& [key, wiring] : mapWiring)
        if (wiring.nMatrixId == matrixId)
            outputs.push_back(wiring.nMatrixOutput);
    if (outputs.empty())
        return 0;
    const int n = static_cast<int>(outputs.size());
    // The remainder keeps the index valid when the wiring has changed since the last call. With
    // outputs 4, 6, 9 and nRoundRobin at 5, k is 2 and gives 9; the counter becomes 3, so the next
    // call gives 4. The counter is shared by all matrices, so a call for one moves the place of
    // the others.
    const int k = nRoundRobin % n;
    nRoundRobin = k + 1;
    return outputs[k];
}

// ---- Choosing a wired output ----

int CMatrixManager::ChooseOutputForInput(int matrixId, int, int* outOutput, int* outProcessorInput,
                                         int* outSub) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Remembers the fallback for when each wired processor input is already in a window: the entry
    // with the lowest processor input. The method returns 1 for a free input, 0 for this fallback,
    // and -1 with nothing written when the matrix has no wiring.
    const std::pair<const int, tagMatrixWiring>* lowest = nullptr;
    for (const auto& entry : mapWiring) {
        if (entry.second.nMatrixId != matrixId)
            continue;
        const int p = ProcessorInputOfKey(entry.first);
        if (!IsShown(p)) {
            *outOutput = entry.second.nMatrixOutput;
            *outProcessorInput = p;
            *outSub = entry.first & 255;
            return 1;
        }
        // The strict comparison keeps the earlier entry when two sub-inputs belong to the same
        // processor input.
        if (!lowest || p < ProcessorInputOfKey(lowest->first))
            lowest = &entry;
    }
    if (!lowest)
        return -1;
    *outOutput = lowest->second.nMatrixOutput;
    *outProcessorInput = ProcessorInputOfKey(lowest->first);
    *outSub = (lowest->first & 255) > 0 ? 1 : 0;
    return 0;
}

// Returns 1 when the input already reaches a processor input, 2 when a processor input not yet
// shown was found, 0 when all are shown and the lowest was taken, and -1 when the matrix has no
// wiring. It only chooses; for 2 and 0 the switch is still to be made.
int CMatrixManager::ChooseProcessorInputForInput(int matrixId, int input, int* outOutput, int* outProcessorInput,
                                                 int* outSub) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Only the lowest output carrying the input is tried. If that one is not wired, the search
    // goes on among the wired inputs as though there were no route.
    if (FindRoutedOutput(matrixId, input, outOutput)) {
        for (const auto& [key, w] : mapWiring) {
            if (w.nMatrixId == matrixId && w.nMatrixOutput == *outOutput) {
                *outProcessorInput = key >> 8;
                *outSub = key & 255;
                return 1;
            }
        }
    }
    *outOutput = 0;
    // A processor input wired through several sub-inputs appears here more than once, which alters
    // neither the search for a free one nor the minimum.
    std::vector<int> inputs;
    for (const auto& [key, w] : mapWiring)
        if (w.nMatrixId == matrixId)
            inputs.push_back(ProcessorInputOfKey(key));
    // Nothing wired: there is no processor input a window could show.
    if (inputs.empty())
        return -1;
    // The output of the last wiring entry (in key order) of the processor input.
    const auto outputOf = [&](int p) {
        int output = 0;
        for (const auto& [key, w] : mapWiring)
            if (w.nMatrixId == matrixId && ProcessorInputOfKey(key) == p)
                output = w.nMatrixOutput;
        return output;
    };
    for (int p : inputs) {
        if (!IsShown(p)) {
            *outProcessorInput = p;
            *outSub = 0;
            *outOutput = outputOf(p);
            return 2;
        }
    }
    *outProcessorInput = *std::min_element(inputs.begin(), inputs.end());
    *outSub = 0;
    *outOutput = outputOf(*outProcessorInput);
    return 0;
}

// Returns 2 when the input already reaches a processor input, so no switch is needed, 1 for an
// entry no window uses, 0 when all are in use and the first in key order is reused, and -1 when
// the matrix has no wiring.
int CMatrixManager::ChooseOutputForNewWindow(int matrixId, int input, int* outOutput, int* outProcessorInput,
                                             int* outSub) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (FindInputRoute(matrixId, input, outOutput, outProcessorInput, outSub))
        return 2;
    const std::pair<const int, tagMatrixWiring>* first = nullptr;
    const std::pair<const int, tagMatrixWiring>* chosen = nullptr;
    for (const auto& entry : mapWiring) {
        if (entry.second.nMatrixId != matrixId)
            continue;
        if (!first)
            first = &entry;
        // Windows show whole processor inputs: an entry of a sub-input is never taken.
        const bool taken = std::any_of(mapWindowSources.begin(), mapWindowSources.end(),
                                       [&entry](const auto& w) { return entry.first == w.second * 256; });
        // A window on processor input 3 takes the key 3 * 256 = 768, while 769, sub-input 1 of the
        // same processor input, still counts as free.
        if (!taken) {
            chosen = &entry;
            break;
        }
    }
    if (!first)
        return -1;
    const int result = chosen ? 1 : 0;
    if (!chosen)
        chosen = first;
    *outProcessorInput = chosen->first >> 8;
    *outSub = chosen->first & 255;
    *outOutput = chosen->second.nMatrixOutput;
    return result;
}

QString CMatrixManager::BusyOutputsQuestion(int language)
{
    if (language == 0)
        return QStringLiteral("矩阵输出通道已经全部开窗，该操作影响其他窗口的输入源。 是否继续 ??");
    return QStringLiteral("The operation effect the signal of the other window, are you go on ?");
}

// Returns -1 when the input was switched and -2 when nothing is wired, the operator declined or
// the switch failed. The out parameters are filled before the prompt and the switch, so a caller
// must not use them after -2.
int CMatrixManager::RouteInputWithPrompt(int matrixId, int input, int* outProcessorInput, int* outSub)
{
    int output = 0;
    int processorInput = 0;
    int sub = 0;
    // The choice is 1 for a free output, which is switched without asking, and 0 for one whose
    // processor input is already shown, which needs the operator's consent.
    const int r = ChooseOutputForInput(matrixId, input, &output, &processorInput, &sub);
    if (r != 0 && r != 1)
        return -2;
    *outProcessorInput = processorInput;
    *outSub = sub;
    // No lock is held while the operator thinks: a layout worker may switch meanwhile.
    if (r == 0 && !ShowPrompt(BusyOutputsQuestion(GetLanguageIndex()), PromptKind::Confirm))
        return -2;
    // A switch the matrix refused leaves the output on its old input: a window moved to the
    // processor input behind it would not show the operator's input.
    if (!SwitchChannel(matrixId, input, output))
        return -2;
    return -1;
}

// Switches the input to whatever output feeds the given processor input, and refuses when that is
// unwired or cabled to another matrix. The lock is held from the lookup through the switch, so the
// wiring cannot be reloaded between them.
int CMatrixManager::SwitchToWiredOutput(int matrixId, int input, int processorInput, int subInput)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto wired = mapWiring.find(WiringKey(processorInput, subInput));
    if (wired == mapWiring.end() || wired->second.nMatrixId != matrixId)
        return 0;
    return SwitchChannel(matrixId, input, wired->second.nMatrixOutput);
}
