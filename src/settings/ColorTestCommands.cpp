/*
 * Turns colour indexes, slider positions and grid presses into test-pattern commands for one wall.
 * Colour and background commands go through Send, which builds the record; grid and stop commands
 * take the network SDK instead while the platform is on. m_nColourIndex carries the chosen colour
 * from one command to the next, and m_LastCommand keeps the record that SetBackground may reuse.
 */
#include "settings/ColorTestCommands.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"

#include <algorithm>

int g_nGridPattern = 4;

namespace {

constexpr int kModeBackground = 0;
constexpr int kModeGrid = 1;
constexpr int kModeColour = 2;
constexpr int kBackgroundSubMode = 4;
constexpr int kGridPatterns = 8;
constexpr int kLevelFloor = 20;

}  // namespace

int CTestPatternDevice::SendMode(const tagTGRID_RGB_MODE& mode)
{
    return HT_TModeFun(g_lDeviceHandle, &mode);
}

int CTestPatternDevice::SendPlatformTest(int nWall, const ClientSDK::_output_test_& test)
{
    return ClientSDK::client_test_output(g_nClientSdkHandle, theApp.g_strControlIID, nWall, test);
}

CColorTestCommands::CColorTestCommands(ITestPatternDevice& device, int nProcessorType, int nPanel, bool bPlatform)
    : m_device(device), m_nProcessorType(nProcessorType), m_nPanel(nPanel), m_bPlatform(bPlatform)
{
}

tagTestColour CColorTestCommands::ColourOf(int nColourIndex)
{
    return LevelColour(nColourIndex, 100);
}

tagTestColour CColorTestCommands::LevelColour(int nColourIndex, int nLevel)
{
    // Whole-number division: level 50 gives 127. Level 7 gives 17, which the floor raises to 20
    // for indexes 1 to 6, so these never go fully dark; white at level 0 does become black.
    int v = nLevel * 255 / 100;
    if (nColourIndex >= 1 && nColourIndex <= 6 && v < kLevelFloor)
        v = kLevelFloor;
    switch (nColourIndex) {
        case 1: return {v, 0, 0};
        case 2: return {0, v, 0};
        case 3: return {0, 0, v};
        case 4: return {v, v, 0};
        case 5: return {v, 0, v};
        case 6: return {0, v, v};
        case 7: return {v, v, v};
        default: return {};
    }
}

bool CColorTestCommands::Sends() const
{
    return m_nProcessorType == 2 || m_nProcessorType == 4 || m_nProcessorType == 5;
}

int CColorTestCommands::Send(int nMode, int nSubMode, const tagTestColour& colour, tagTGRID_RGB_MODE* pRecord)
{
    tagTGRID_RGB_MODE record;
    record.nGroup = RecordWall();
    record.nMode = nMode;
    record.nSubMode = nSubMode;
    record.byR = static_cast<uint8_t>(colour.nR);
    record.byG = static_cast<uint8_t>(colour.nG);
    record.byB = static_cast<uint8_t>(colour.nB);
    // Copied before sending and whatever the result, so m_LastCommand also moves on when the
    // command fails or the type sends nothing.
    if (pRecord)
        *pRecord = record;
    // A type that gets no commands returns 0, the same as a failure, and SetBackground then
    // reports false.
    return Sends() ? m_device.SendMode(record) : 0;
}

void CColorTestCommands::SendGridOrStop(int nSubMode, const tagTestColour& colour)
{
    if (!m_bPlatform) {
        Send(kModeGrid, nSubMode, colour);
        return;
    }
    // The SDK gets m_nPanel itself, while the library's records carry RecordWall(), which is 0 for
    // type 5.
    if (Sends())
        m_device.SendPlatformTest(m_nPanel, {kModeGrid, nSubMode, colour.nR, colour.nG, colour.nB});
}

void CColorTestCommands::Start()
{
    if (m_bTesting)
        return;
    m_bTesting = 1;
    m_bStopped = 0;
    Send(kModeColour, 0, ColourOf(1));
}

void CColorTestCommands::Stop()
{
    // m_bStopped begins at 1, so a Stop before the first Start sends nothing.
    if (m_bStopped)
        return;
    m_bTesting = 0;
    m_bStopped = 1;
    SendGridOrStop(0, {});
}

void CColorTestCommands::ChooseColour(int nColourIndex)
{
    // After a grid no test is running, so red goes out first and the chosen colour follows it.
    Start();
    Send(kModeColour, 0, ColourOf(nColourIndex), &m_LastCommand);
    m_nColourIndex = nColourIndex;
}

void CColorTestCommands::ApplyLevel(int nSliderPos)
{
    // Position 30 is level 70, which for red gives 70 * 255 / 100 = 178. The index is left alone,
    // so later moves start again from the full colour and do not add up.
    const tagTestColour colour = LevelColour(m_nColourIndex, 100 - nSliderPos);
    Start();
    Send(kModeColour, 0, colour, &m_LastCommand);
}

void CColorTestCommands::ShowGrid()
{
    if (m_bTesting)
        Stop();
    SendGridOrStop(g_nGridPattern, ColourOf(m_nColourIndex));
    // Successive presses send 4, 5, 6, 7, 0, 1, 2, 3 and then 4 again.
    g_nGridPattern = (g_nGridPattern + 1) % kGridPatterns;
}

bool CColorTestCommands::SetBackground(bool bKeepColour, tagTestColour* pSent)
{
    // Taken before Send, which overwrites m_LastCommand with the background record. A red last
    // sent at level 50 is kept as (127, 0, 0), not as full red.
    const tagTestColour colour =
        bKeepColour ? tagTestColour{m_LastCommand.byR, m_LastCommand.byG, m_LastCommand.byB} : tagTestColour{};
    if (Send(kModeBackground, kBackgroundSubMode, colour, &m_LastCommand) == 0)
        return false;
    if (pSent)
        *pSent = colour;
    return true;
}

void CColorTestCommands::RestoreBackground()
{
    Send(kModeBackground, kBackgroundSubMode, m_clrBack);
}
