/*
 * Sends switch commands to the SDI matrix and mirrors the accepted routes in m_mapRoutes. A switch
 * goes to the device first and enters the map only on success; disconnects, one-to-one switches
 * and scene calls leave the map to the caller. Reading the routes back takes two steps:
 * ReadFromDevice on a worker, then TakeRead on the user-interface thread, with the atomic change
 * count telling whether the map moved in between. Failures are logged and raised as notices, which
 * ShowsDone can compare with the map.
 */
#include "matrix/SDIMatrixRouting.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "devices/contrl/Contrl.h"

#include <algorithm>

namespace {

// "2×2": a block's columns and rows as the notices give them.
QString SdiBlockShape(int columns, int rows)
{
    return QStringLiteral("%1×%2").arg(columns).arg(rows);
}

// A block's columns and rows from its notice text; false when it holds none.
bool SdiBlockShapeOf(const QString& text, int* columns, int* rows)
{
    // Splits at the same sign SdiBlockShape writes: "2×3" gives 2 columns and 3 rows. Any other
    // number of parts leaves both flags false.
    const QStringList parts = text.split(QChar(0x00D7));
    bool okColumns = false, okRows = false;
    if (parts.size() == 2) {
        *columns = parts[0].toInt(&okColumns);
        *rows = parts[1].toInt(&okRows);
    }
    return okColumns && okRows;
}

// Every SDI call that went through clears the matrix's notice: it is one device.
void SdiMatrixSucceeded()
{
    NotifyDeviceSucceeded(DeviceFailure::SdiSwitch, {});
}

// A switch of one port or of a block the matrix did not take: refused, or not answered in time.
void SdiSwitchFailed(int input, int output, int columns, int rows)
{
    WriteLog(GetLogDir(), 0, "SDI矩阵切换失败 [%d ==> %d] %d×%d", input, output, columns, rows);
    // ShowsDone relies on this argument order: input, output and, for a block, the shape as the
    // third.
    if (columns == 1 && rows == 1)
        NotifyOperator(DeviceFailure::SdiSwitch, {QString::number(input), QString::number(output)});
    else
        NotifyOperator(DeviceFailure::SdiBlockSwitch,
                       {QString::number(input), QString::number(output), SdiBlockShape(columns, rows)});
}

}  // namespace

CSDIMatrixRouting& CSDIMatrixRouting::GetInstance()
{
    static CSDIMatrixRouting routing;
    return routing;
}

// Written out because an atomic member cannot be copied by default; the current count is loaded
// and carried over.
CSDIMatrixRouting::CSDIMatrixRouting(const CSDIMatrixRouting& other)
    : m_mapRoutes(other.m_mapRoutes), m_nChanges(other.Changes()), m_nInputCount(other.m_nInputCount),
      m_nOutputCount(other.m_nOutputCount), m_pProgressBar(other.m_pProgressBar)
{
}

CSDIMatrixRouting& CSDIMatrixRouting::operator=(const CSDIMatrixRouting& other)
{
    m_mapRoutes = other.m_mapRoutes;
    m_nInputCount = other.m_nInputCount;
    m_nOutputCount = other.m_nOutputCount;
    m_pProgressBar = other.m_pProgressBar;
    // The other model's count is not taken over. This one's own count moves on instead, so a read
    // begun before the assignment turns stale.
    Changed();
    return *this;
}

void CSDIMatrixRouting::GetCounts(int& inputs, int& outputs) const
{
    inputs = m_nInputCount;
    outputs = m_nOutputCount;
}

int CSDIMatrixRouting::Rebuild(int inputs, int outputs, const std::vector<_SDI_MATRIX_ITEM>& list)
{
    if (inputs < 0 || inputs > kMaxPorts || outputs < 0 || outputs > kMaxPorts)
        return 0;
    m_nInputCount = inputs;
    m_nOutputCount = outputs;
    m_mapRoutes.clear();
    // Counted even if the new routes equal the old ones, so a second read begun before this
    // rebuild is refused as stale.
    Changed();
    // Grouped by input in one pass; the list's order stays within each input.
    for (const _SDI_MATRIX_ITEM& item : list) {
        if (item.nInput < 1 || item.nInput > inputs || item.nOutput < 1 || item.nOutput > outputs)
            continue;
        m_mapRoutes[item.nInput].push_back(item.nOutput);
    }
    return 1;
}

bool CSDIMatrixRouting::ReadFromDevice(long lHandle, tagSdiRouteRead* read) const
{
    // Noted before the reads: a switch made meanwhile on the user-interface thread leaves the
    // list behind it.
    read->nChanges = Changes();
    read->items.clear();
    // If the counts cannot be read, the map is not asked for and the items stay empty.
    return SDI_MATRIX_GetInputOutputCount(lHandle, &read->nInputs, &read->nOutputs)
        && SDI_MATRIX_GetInputOutputMap(lHandle, read->items);
}

CSDIMatrixRouting::ReadTaken CSDIMatrixRouting::TakeRead(const tagSdiRouteRead& read)
{
    // Example: the read noted 7, and a SwitchOne accepted meanwhile made it 8, so the list is
    // dropped.
    if (Changes() != read.nChanges)
        return ReadTaken::Stale;
    return Rebuild(read.nInputs, read.nOutputs, read.items) ? ReadTaken::Taken : ReadTaken::BadCounts;
}

void CSDIMatrixRouting::Unlink(int output)
{
    // Counts a change even when no list holds the output; Link relies on this and does not count
    // by itself.
    Changed();
    for (auto& [input, outputs] : m_mapRoutes)
        outputs.erase(std::remove(outputs.begin(), outputs.end(), output), outputs.end());
}

void CSDIMatrixRouting::Link(int input, int output)
{
    // An output has one source, so it leaves its old input first: with 3 feeding 5, linking 4 to 5
    // takes 5 from input 3. Unlinking after the push would erase the new route as well.
    Unlink(output);
    // The input's entry stays when other switches empty it; a new one is made here.
    m_mapRoutes[input].push_back(output);
}

int CSDIMatrixRouting::SwitchOne(int input, int output)
{
    if (!SDI_MATRIX_Switch(g_lDeviceHandle, input, output, 1, 1)) {
        SdiSwitchFailed(input, output, 1, 1);
        return 0;
    }
    SdiMatrixSucceeded();
    Link(input, output);
    return 1;
}

int CSDIMatrixRouting::SwitchBlock(int input, int output, int columns, int rows)
{
    // The device takes the whole block in one call; the map is then filled port by port.
    if (!SDI_MATRIX_Switch(g_lDeviceHandle, input, output, columns, rows)) {
        SdiSwitchFailed(input, output, columns, rows);
        return 0;
    }
    SdiMatrixSucceeded();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // One row down is eight ports on. A 2×2 block from input 1 to output 9 has offsets 0,
            // 1, 8 and 9, which link 1 to 9, 2 to 10, 9 to 17 and 10 to 18.
            const int offset = kRowLength * r + c;
            Link(input + offset, output + offset);
        }
    }
    return 1;
}

int CSDIMatrixRouting::OneToAll(int input)
{
    // Output 0 addresses all outputs in one call.
    if (!SDI_MATRIX_Switch(g_lDeviceHandle, input, 0, 1, 1)) {
        WriteLog(GetLogDir(), 0, "SDI矩阵切换失败 [%d ==> 全部输出]", input);
        NotifyOperator(DeviceFailure::SdiOneToAll, {QString::number(input)});
        return 0;
    }
    SdiMatrixSucceeded();
    // Every output leaves its former input, so the whole map goes and one entry is built anew;
    // with 80 outputs it holds 1..80.
    m_mapRoutes.clear();
    Changed();
    std::vector<int>& outputs = m_mapRoutes[input];
    for (int o = 1; o <= m_nOutputCount; ++o)
        outputs.push_back(o);
    return 1;
}

int CSDIMatrixRouting::OneToOne()
{
    if (SDI_MATRIX_One2One(g_lDeviceHandle)) {
        SdiMatrixSucceeded();
        return 1;
    }
    WriteLog(GetLogDir(), 0, "SDI矩阵一对一切换失败");
    NotifyOperator(DeviceFailure::SdiOneToOne, {});
    if (m_pProgressBar)
        m_pProgressBar->SetProgressPos(0);
    return 0;
}

int CSDIMatrixRouting::DisconnectBlock(int output, int columns, int rows)
{
    // Input 0 stands for no source, which makes the switch a disconnect.
    if (SDI_MATRIX_Switch(g_lDeviceHandle, 0, output, columns, rows)) {
        SdiMatrixSucceeded();
        return 1;
    }
    WriteLog(GetLogDir(), 0, "SDI矩阵断开输出失败 [%d] %d×%d", output, columns, rows);
    if (columns == 1 && rows == 1)
        NotifyOperator(DeviceFailure::SdiDisconnect, {QString::number(output)});
    else
        NotifyOperator(DeviceFailure::SdiBlockDisconnect, {QString::number(output), SdiBlockShape(columns, rows)});
    return 0;
}

int CSDIMatrixRouting::CallScene(int sceneId)
{
    // The device numbers scenes from 0: the operator's scene 1 is sent as 0.
    const bool called = HT_CallScene(g_lDeviceHandle, sceneId - 1) != 0;
    if (!called)
        WriteLog(GetLogDir(), 0, "SDI矩阵调用场景%d失败", sceneId);
    // Told of both outcomes, so success needs no separate call to SdiMatrixSucceeded here.
    NotifySdiSceneCall(sceneId, called);
    return called ? 1 : 0;
}

int CSDIMatrixRouting::ResetOutput(int output)
{
    int found = 0;
    for (auto& [input, outputs] : m_mapRoutes) {
        const auto it = std::find(outputs.begin(), outputs.end(), output);
        if (it != outputs.end()) {
            outputs.erase(it);
            // Unlike Unlink, this counts a change only when an output was really removed.
            found = 1;
            Changed();
        }
    }
    return found;
}

int CSDIMatrixRouting::GetOutputs(int input, std::vector<int>& outputs) const
{
    const auto it = m_mapRoutes.find(input);
    if (it == m_mapRoutes.end())
        return 0;
    outputs = it->second;
    return 1;
}

int CSDIMatrixRouting::FindInputOfOutput(int output, int& input) const
{
    // The map is ordered by input, so the first hit is the lowest one.
    for (const auto& [in, outputs] : m_mapRoutes) {
        if (std::find(outputs.begin(), outputs.end(), output) != outputs.end()) {
            input = in;
            return 1;
        }
    }
    return 0;
}

bool CSDIMatrixRouting::ShowsDone(const tagOperatorNotice& notice) const
{
    // Collects the leading numeric arguments and stops at the first that is no number. A block
    // switch with "4", "12" and "2×2" leaves 4 and 12 here; the shape is read from the arguments
    // directly.
    std::vector<int> numbers;
    for (const QString& arg : notice.args) {
        bool ok = false;
        const int n = arg.toInt(&ok);
        if (!ok)
            break;
        numbers.push_back(n);
    }
    const auto fed = [&](int output) {
        int input = 0;
        return FindInputOfOutput(output, input) != 0;
    };
    // Each port of the block whose first ports the notice names, as SwitchBlock lays it out.
    const auto everyPortOfBlock = [&](const QString& shape, const auto& holds) {
        int columns = 0, rows = 0;
        // The bounds keep an odd shape text from driving the loops too far, and keep an empty
        // block from counting as done.
        if (!SdiBlockShapeOf(shape, &columns, &rows) || columns < 1 || rows < 1 || columns > kMaxPorts
            || rows > kMaxPorts)
            return false;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (!holds(kRowLength * r + c))
                    return false;
            }
        }
        return true;
    };
    switch (notice.failure) {
    case DeviceFailure::SdiSwitch:
        // The size test comes first because a notice with too few numbers must not be indexed.
        return numbers.size() >= 2 && HasRoute(numbers[0], numbers[1]);
    case DeviceFailure::SdiBlockSwitch:
        return numbers.size() >= 2 && notice.args.size() >= 3
            && everyPortOfBlock(notice.args[2],
                                [&](int offset) { return HasRoute(numbers[0] + offset, numbers[1] + offset) != 0; });
    case DeviceFailure::SdiOneToAll: {
        // With no outputs the loop below would check nothing and still report success.
        if (numbers.empty() || m_nOutputCount < 1)
            return false;
        for (int output = 1; output <= m_nOutputCount; ++output) {
            if (!HasRoute(numbers[0], output))
                return false;
        }
        return true;
    }
    case DeviceFailure::SdiDisconnect:
        return !numbers.empty() && !fed(numbers[0]);
    case DeviceFailure::SdiBlockDisconnect:
        // A disconnect notice has no input, so the shape is the second argument and numbers[0] is
        // the first output.
        return !numbers.empty() && notice.args.size() >= 2
            && everyPortOfBlock(notice.args[1], [&](int offset) { return !fed(numbers[0] + offset); });
    default:
        return false;
    }
}

int CSDIMatrixRouting::HasRoute(int input, int output) const
{
    // Looking up with find leaves the map unchanged, where operator[] would add an empty entry for
    // an unknown input.
    const auto it = m_mapRoutes.find(input);
    return it != m_mapRoutes.end() && std::find(it->second.begin(), it->second.end(), output) != it->second.end() ? 1 : 0;
}
