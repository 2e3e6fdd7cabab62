// Importing the scene files of a backup into the simulated mixed-matrix processor.
#include "app/ControlId.h"
#include "app/ResolutionFileManger.h"
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "scenes/ImportToDevice.h"
#include "scenes/SceneStore.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

template <class T>
T* FindById(QWidget* parent, int id)
{
    return qobject_cast<T*>(GetDescendantWindow(parent, id));
}

// One window of group 0 of a scene file: its output, its input and the timing it stored.
struct FileWindow {
    int output;
    int input;
    const char* resolution;
    int outputType;
};

class layoutImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Custom timings of the normal output type: 1920 x 1080 and 1280 x 720, both at 60 Hz.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/res/resolution.ini"),
                                   "[Setting]\r\ncount=2\r\n"
                                   "[0]\r\nDE_LENGTH=1920\r\nDE_HEIGHT=1080\r\nPIXELREATE=2200\r\nLINERATE=1125\r\n"
                                   "REFRESHRATE=60\r\n"
                                   "[1]\r\nDE_LENGTH=1280\r\nDE_HEIGHT=720\r\nPIXELREATE=1650\r\nLINERATE=750\r\n"
                                   "REFRESHRATE=60\r\n"));
        CResolutionFileManger::GetInst()->LoadCustomTables();
        m_store.SetDeviceVersion(0, 0x130501);  // 40 device scenes
        ASSERT_EQ(m_store.GetDeviceSceneCount(), 40);
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("processor-korvath.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        m_dialog = std::make_unique<CImportToDevice>(nullptr, &m_store);
        m_dialog->SetDeviceHandle(m_link->Handle());
        m_dialog->SetPath(m_folder.Path() + QStringLiteral("backup\\Controllers\\1\\Layouts"));
    }

    void TearDown() override
    {
        m_dialog.reset();
        m_link.reset();
        platform::DropProfileCache();
        CResolutionFileManger::GetInst()->LoadCustomTables();
    }

    // A scene file of group 0 with a base timing and its windows.
    void WriteScene(int id, int rows, int columns, const std::vector<FileWindow>& windows,
                    const char* baseResolution = "HResolute0=1920\r\nVResolute0=1080\r\nRefresh0=60\r\nOutputType0=0\r\n")
    {
        QByteArray text = "[Setting]\r\nno_0=" + QByteArray::number(id) + "\r\nvalid_0=1\r\n[background]\r\n";
        if (rows >= 0)
            text += "rowcount0=" + QByteArray::number(rows) + "\r\ncolumncount0=" + QByteArray::number(columns) + "\r\n";
        text += baseResolution;
        for (size_t w = 0; w < windows.size(); ++w) {
            text += "[0wind" + QByteArray::number(static_cast<int>(w)) + "]\r\n";
            text += "Resolution=" + QByteArray(windows[w].resolution) + "\r\n";
            text += "outputType=" + QByteArray::number(windows[w].outputType) + "\r\n";
            text += "MixOutputChannelID=" + QByteArray::number(windows[w].output) + "\r\n";
            text += "MixInputChannelID=" + QByteArray::number(windows[w].input) + "\r\n";
        }
        ASSERT_TRUE(m_folder.Write(QStringLiteral("backup/Controllers/1/Layouts/%1.Layouts.scd").arg(id), text));
    }

    // Starts the import and lets the dialog run until it has taken the worker's last step.
    void RunImport()
    {
        m_dialog->StartImport();
        QDeadlineTimer deadline(30000);
        while (m_dialog->IsImporting() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        ASSERT_FALSE(m_dialog->IsImporting());
    }

    // The input the simulator's output shows; -1 when none.
    int InputOf(int output)
    {
        tagSWITCH_CHANNEL channel;
        channel.nOutput = output;
        return KORVATHS_500_QueryInputOutputMap(m_link->Handle(), &channel) ? channel.nInput : -1;
    }

    // The active size of the simulator's output timing.
    std::vector<int> TimingOf(int output)
    {
        tagOUTPUT_CHANNL_RESOLUTION r;
        r.nChannel = output;
        long mode = 0;
        if (!KORVATHS_500_GetScreenWallResolution(m_link->Handle(), &mode, &r))
            return {};
        return {r.nDeLength, r.nDeHeight, r.nRefreshRate};
    }

    QPushButton* Button(int id) { return FindById<QPushButton>(m_dialog.get(), id); }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    CSceneStore m_store;
    std::unique_ptr<CImportToDevice> m_dialog;
};

}  // namespace

TEST_F(layoutImport, ImportsTheDeviceScenesOfTheBackupInIdOrder)
{
    WriteScene(1, 1, 1, {{1, 2, "1920*1080@60", 0}});
    WriteScene(2, 1, 1, {{2, 3, "1920*1080@60", 0}});
    WriteScene(45, 1, 1, {{3, 1, "1920*1080@60", 0}});  // beyond the processor's 40 scenes
    m_dialog->InitImport();
    std::vector<int> ids;
    for (const auto& [id, path] : m_dialog->ImportMap())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    auto* files = FindById<QProgressBar>(m_dialog.get(), CImportToDevice::kFilesBarId);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->maximum(), 2);
    EXPECT_FALSE(Button(CImportToDevice::kOkId)->isEnabled());

    RunImport();
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SaveScene")), 4);  // twice per file
    EXPECT_EQ(InputOf(1), 2);
    EXPECT_EQ(InputOf(2), 3);
    EXPECT_EQ(InputOf(3), 3);  // the scenario's, untouched by scene 45
    EXPECT_EQ(files->value(), 2);
    EXPECT_TRUE(Button(CImportToDevice::kOkId)->isEnabled());
    EXPECT_TRUE(Button(CImportToDevice::kStartId)->isEnabled());

    // "开始" again imports the same files again.
    RunImport();
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SaveScene")), 8);
}

TEST_F(layoutImport, SwitchesEveryOutputOfTheGridAndSetsOnlyTimingsThatDiffer)
{
    WriteScene(1, 2, 3,
               {{1, 4, "1920*1080@60", 0},
                {2, 5, "1920*1080@60", 0},
                {3, 6, "1280*720@60", 0},   // its own timing
                {4, 7, "1920*1080@50", 0},  // not in the table: none sent, the import goes on
                {5, 8, "1920*1080@60", 0},
                {6, 9, "1920*1080", 0},     // refresh missing: 0, not in the table
                {1, 1, "1280*720@60", 0}});  // a seventh window is beyond the grid
    m_dialog->InitImport();
    RunImport();
    std::vector<int> inputs;
    for (int output = 1; output <= 6; ++output)
        inputs.push_back(InputOf(output));
    EXPECT_EQ(inputs, (std::vector<int>{4, 5, 6, 7, 8, 9}));
    // The base timing (output 0: every output), then output 3's own.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("KORVATHS_500_SetScreenWallResolution")), 2);
    EXPECT_EQ(TimingOf(3), (std::vector<int>{1280, 720, 60}));
    for (const int output : {1, 2, 4, 5, 6})
        EXPECT_EQ(TimingOf(output), (std::vector<int>{1920, 1080, 60})) << output;
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SaveScene")), 2);
}

TEST_F(layoutImport, FailuresAndDamagedFilesDoNotStopTheImport)
{
    // No group counts and the default base type 60, which has no table: no switch, no timing.
    WriteScene(1, -1, 0, {{1, 2, "1920*1080@60", 0}}, "");
    // A damaged count switches no more outputs than a wall holds windows.
    WriteScene(2, 100000, 100000, {{1, 3, "1920*1080@60", 0}});
    WriteScene(3, 1, 1, {{2, 4, "1920*1080@60", 0}});
    m_sim.Refuse(QStringLiteral("HT_SaveScene"), 2);  // file 1's saves fail
    m_dialog->InitImport();
    RunImport();
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SaveScene")), 6);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("KORVATHS_500_SwithChannel")), CSceneStore::kMaxWindows + 1);
    EXPECT_EQ(InputOf(1), 3);
    EXPECT_EQ(InputOf(2), 4);

    // An empty folder lists nothing and the import does nothing.
    platform::DropProfileCache();
    m_dialog->SetPath(m_folder.Path() + QStringLiteral("empty"));
    m_dialog->InitImport();
    EXPECT_TRUE(m_dialog->ImportMap().empty());
    RunImport();
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SaveScene")), 6);
}

TEST_F(layoutImport, ClosingIsRefusedWhileTheImportRuns)
{
    for (int id = 1; id <= 3; ++id)
        WriteScene(id, 1, 2, {{1, id, "1920*1080@60", 0}, {2, id, "1920*1080@60", 0}});
    m_dialog->show();  // lists the files as it opens
    ASSERT_EQ(m_dialog->ImportMap().size(), 3u);
    m_dialog->StartImport();
    EXPECT_FALSE(Button(CImportToDevice::kStartId)->isEnabled());
    EXPECT_FALSE(Button(CImportToDevice::kOkId)->isEnabled());
    m_dialog->close();
    m_dialog->reject();
    EXPECT_TRUE(m_dialog->isVisible());
    QDeadlineTimer deadline(30000);
    while (m_dialog->IsImporting() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_FALSE(m_dialog->IsImporting());
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SaveScene")), 6);
    Button(CImportToDevice::kOkId)->click();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
}
