#pragma once
// The commands of the test-colour dialog, without the dialog: full-wall colours with a level, grid
// patterns and the wall's background colour, sent to the test-pattern generator of the current
// wall through ITestPatternDevice. Commands go out only for processor types 2, 4 and 5; for
// the others the state still moves but nothing is sent and nothing is stored.

#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/ContrlTypes.h"
#include "settings/BkmapFile.h"

#include <QString>

// The grid pattern the next press of a grid button sends; 4 when the program starts, and kept
// while the program runs.
extern int g_nGridPattern;

// Where the test patterns go.
class ITestPatternDevice {
public:
    virtual ~ITestPatternDevice() = default;
    // The processor library's generator; nonzero = done.
    virtual int SendMode(const tagTGRID_RGB_MODE& mode) = 0;
    // The network SDK's, on the upper platform's processor; its result code.
    virtual int SendPlatformTest(int nWall, const ClientSDK::_output_test_& test) = 0;
};

// The program's device: the processor library on g_lDeviceHandle, the network SDK on the
// platform's login and processor.
class CTestPatternDevice : public ITestPatternDevice {
public:
    int SendMode(const tagTGRID_RGB_MODE& mode) override;
    int SendPlatformTest(int nWall, const ClientSDK::_output_test_& test) override;
};

class CColorTestCommands {
public:
    // nPanel is the current wall; bPlatform: the upper-platform login is on (grid and stop
    // then go through the network SDK).
    CColorTestCommands(ITestPatternDevice& device, int nProcessorType, int nPanel, bool bPlatform);

    // The colour of a colour index: 1 red, 2 green, 3 blue, 4 yellow, 5 magenta, 6 cyan,
    // 7 white; anything else black.
    static tagTestColour ColourOf(int nColourIndex);
    // The colour of a colour index at a level 0..100: each lit component level x 255 / 100,
    // raised to 20 for the indexes 1..6.
    static tagTestColour LevelColour(int nColourIndex, int nLevel);

    // Starts a test (red on the whole wall) when none runs.
    void Start();
    // Ends a test (grid pattern 0 in black) when one runs.
    void Stop();
    // A colour button: the wall in that colour at full level.
    void ChooseColour(int nColourIndex);
    // The level slider at that position (0 at the top: level 100).
    void ApplyLevel(int nSliderPos);
    // The grid button: ends a running test, then shows the next grid pattern in the colour
    // chosen last.
    void ShowGrid();
    // OK: the wall's background colour becomes the last colour sent when bKeepColour, else black.
    // True, with the colour sent, when the processor took it.
    bool SetBackground(bool bKeepColour, tagTestColour* pSent);
    // Cancel: the wall's background colour goes back to the stored one.
    void RestoreBackground();

    bool Sends() const;
    // The wall the library's records name: 0 on the mixed matrix.
    int RecordWall() const { return m_nProcessorType == 5 ? 0 : m_nPanel; }

    int m_bTesting = 0;
    int m_bStopped = 1;
    int m_nColourIndex = 0;
    tagTGRID_RGB_MODE m_LastCommand;
    tagTestColour m_clrBack;

private:
    int Send(int nMode, int nSubMode, const tagTestColour& colour, tagTGRID_RGB_MODE* pRecord = nullptr);
    // Grid and stop: through the network SDK while the upper platform is on.
    void SendGridOrStop(int nSubMode, const tagTestColour& colour);

    ITestPatternDevice& m_device;
    int m_nProcessorType = 0;
    int m_nPanel = 0;
    bool m_bPlatform = false;
};
