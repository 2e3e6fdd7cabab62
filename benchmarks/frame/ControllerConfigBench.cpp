// Cost of loading a controller's whole configuration, as a change of controller does it: a
// controller of 4 panels of 256 screens and 144 inputs, every file of its folder filled.
#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/ResolutionFileManger.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "platform/Profile.h"
#include "support/BenchMain.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

QByteArray FixtureBytes(const char* name)
{
    QFile file(testsupport::Fixture(QString("frame/fixtures/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds 4 sections of 256 keys, 1024 lines in all. The second value cycles through 1 to 16: key 1
// gets 2, key 15 gets 16, key 16 gets 1.
QByteArray ScreenColors()
{
    QByteArray ini;
    for (int p = 1; p <= 4; ++p) {
        ini += "[Panel" + QByteArray::number(p) + "]\r\n";
        for (int j = 1; j <= 256; ++j)
            ini += QByteArray::number(j) + "=16711680," + QByteArray::number(j % 16 + 1) + ",-1,-1,-1,0\r\n";
    }
    return ini;
}

// Four quadrants and four of the operator's own modes per input.
QByteArray SignalModes()
{
    QByteArray ini;
    for (int i = 1; i <= 144; ++i) {
        ini += "[" + QByteArray::number(i) + "]\r\n";
        ini += "1=mode1 ,0,960,0,540\r\n2=mode2 ,960,960,0,540\r\n3=mode3 ,0,960,540,540\r\n4=mode4 ,960,960,540,540\r\n";
        // Keys 5 to 8 follow the four quadrants and differ only in their names, so each input has
        // 8 lines and the file 144 x 8 = 1152.
        for (int k = 5; k <= 8; ++k)
            ini += QByteArray::number(k) + "=own" + QByteArray::number(k) + " ,100,800,100,400\r\n";
    }
    return ini;
}

// Gives 4 x 144 = 576 names. The result goes into the shared Controllers/Config folder, so one
// file serves both controllers and each has its own element in it.
QByteArray SourceNames()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<ROOT>\n";
    for (int c = 1; c <= 4; ++c) {
        xml += "<Controller id=\"" + QByteArray::number(c) + "\" name=\"Hall " + QByteArray::number(c)
               + "\"><SignalSourceListName>\n";
        for (int ch = 1; ch <= 144; ++ch)
            xml += "<channel id=\"" + QByteArray::number(ch) + "\"><main>Input " + QByteArray::number(ch)
                   + "</main></channel>\n";
        xml += "</SignalSourceListName></Controller>\n";
    }
    return xml + "</ROOT>\n";
}

// Channel ids start again at 1 in each screen, so an id is unique only within its screen element;
// 4 x 64 gives 256 names.
QByteArray OutputChannels()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<ROOT>\n";
    for (int s = 1; s <= 4; ++s) {
        xml += "<screen id=\"" + QByteArray::number(s) + "\">\n";
        for (int ch = 1; ch <= 64; ++ch)
            xml += "<channel id=\"" + QByteArray::number(ch) + "\">Out " + QByteArray::number(ch) + "</channel>\n";
        xml += "</screen>\n";
    }
    return xml + "</ROOT>\n";
}

// Writes one section with keys 1 to count, each holding its key plus the offset. The callers here
// pass 0, which maps every number to itself: a count of 144 runs from 1=1 to 144=144.
QByteArray Numbered(const char* section, int count, int offset)
{
    QByteArray ini = QByteArray("[") + section + "]\r\n";
    for (int k = 1; k <= count; ++k)
        ini += QByteArray::number(k) + "=" + QByteArray::number(k + offset) + "\r\n";
    return ini;
}

// Only the folder depends on n; the contents are the same for every controller. A change from 1 to
// 2 therefore reads as much as one from 2 to 1, and the iterations stay comparable.
void WriteController(const testsupport::TempFolder& folder, int n)
{
    const QString c = QString("Controllers/%1/").arg(n);
    folder.Write(c + "Config/ScreenColor.ini", ScreenColors());
    folder.Write(c + "Config/SignalMode.ini", SignalModes());
    // The count must match the number of [P] sections that the loop appends, here 8.
    QByteArray projectors = "[PROJECTORS]\r\ncount=8\r\ndelaytime=1000\r\n";
    for (int p = 1; p <= 8; ++p)
        projectors += "[P" + QByteArray::number(p) + "]\r\nPORT=4352\r\nIP=10.0.1." + QByteArray::number(p) + "\r\n";
    folder.Write(c + "Config/ProjectorList.ini", projectors);
    folder.Write(c + "Config/ScreenCtrlParam.txt", "[ScreenFactory]\r\nDelayTimer_1=20\r\nDelayTimer_2=20\r\n");
    folder.Write(c + "Config/InputCardMap.txt", Numbered("input_table", 144, 0) + Numbered("output_table", 144, 0));
    QByteArray windows;
    for (int p = 1; p <= 4; ++p) {
        windows += "[Panel_" + QByteArray::number(p) + "_WinNameList]\r\nWinCount=16\r\n";
        // The ids are spaced 200 apart per panel so that they stay distinct: panel 1 has 1 to 16,
        // panel 2 has 201 to 216, panel 4 has 601 to 616.
        for (int w = 1; w <= 16; ++w)
            windows += "[Panel_" + QByteArray::number(p) + "_win_" + QByteArray::number(w) + "]\r\nWinId="
                       + QByteArray::number(200 * (p - 1) + w) + "\r\nWinName=Window " + QByteArray::number(w) + "\r\n";
    }
    folder.Write(c + "Config/WinName.txt", windows);
    folder.Write(c + "Config/OuputChannl.xml", OutputChannels());
    folder.Write(c + "Config/MixMatrixMap.map", Numbered("mixmtrix_log_phy", 287, 0));
    for (int id = 1; id <= 40; ++id)
        folder.Write(c + QString("Layouts/%1.Layouts.scd").arg(id),
                     "[Setting]\r\nControlType=4\r\nHotkey=0\r\nno_0=" + QByteArray::number(id) + "\r\nvalid_0=1\r\n");
    folder.Write(c + "Layouts/current.txt", "[setting]\r\npanel_1=3\r\n");
}

// Installed files are old; the profile layer then trusts its cache between looks.
void AgeFiles(const QString& root)
{
    // One hour back, taken once so that all files get the same time.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // Qt sets a file's time only while it is open. ReadWrite keeps the contents, where
        // WriteOnly alone would truncate them. A file that cannot be opened keeps its time.
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(old, QFileDevice::FileModificationTime);
    }
}

// The members set up the temporary folders and the application directory before the constructor's
// body runs; the body then writes the files, ages them and loads the shared tables, in that order.
struct BenchFolder {
    BenchFolder()
    {
        // Logs go to a folder of their own, so they do not mix with the configuration files that
        // are aged and measured.
        SetLogDir(logs.Path());
        folder.Write("Controllers/Config/setting.ini", FixtureBytes("setting.ini"));
        folder.Write("Controllers/Config/res/resolution.ini", FixtureBytes("resolution.ini"));
        folder.Write("Controllers/Config/SpM_Name.xml", SourceNames());
        folder.Write("Controllers/Config/WindowFont.txt", "[setting]\r\nwindow_height=18\r\n");
        // The device ids 1 and 2 are the numbers of the two controller folders written below.
        folder.Write("Controllers/Config/MultiDevice.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<device_list selected=\"1\">\n"
                     "<device id=\"1\" enable=\"1\" name=\"A\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.2\" port=\"5000\" />\n"
                     "<device id=\"2\" enable=\"1\" name=\"B\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.3\" port=\"5000\" />\n"
                     "</device_list>\n");
        WriteController(folder, 1);
        WriteController(folder, 2);
        // Has to follow the last write, because writing a file gives it a new modification time
        // and would undo the ageing.
        AgeFiles(folder.Path());
        CDeviceList::GetInstance().Load(theApp.g_strAppDir + "Controllers\\Config\\MultiDevice.xml");
        CResolutionFileManger::GetInst()->LoadCustomTables();
    }

    testsupport::TempFolder logs;
    testsupport::TempFolder folder;
    // Declared after the folder because it needs its path. Members are destroyed in reverse order,
    // so this one goes while the folder still exists.
    testsupport::ScopedAppDir appDir{folder.Path()};
};

}  // namespace

// A change of controller whose files have not been read in this run: every file is parsed.
static void BM_LoadControllerConfig(benchmark::State& state)
{
    // Built before the frame, so the files and the directory are in place when the frame is
    // constructed, and destroyed after it.
    BenchFolder bench;
    CMainFrame frame;
    int n = 1;
    for (auto _ : state) {
        // Runs in every iteration and counts in the measured time. Without it the files of both
        // controllers would be kept after the first two iterations, and the figure would become
        // that of the benchmark below.
        platform::DropProfileCache();
        // Alternates between the two controllers: from 1 it gives 2, then 1, then 2 again.
        n = 3 - n;
        frame.LoadControllerConfig(n);
        benchmark::DoNotOptimize(frame.m_mapInputCards[0].size());
    }
}
BENCHMARK(BM_LoadControllerConfig)->Unit(benchmark::kMillisecond);

// Back and forth between two controllers read before: the parsed files are kept.
static void BM_LoadControllerConfigAgain(benchmark::State& state)
{
    BenchFolder bench;
    CMainFrame frame;
    // Both controllers are loaded before the loop, so their first parsing is not part of the
    // measured time.
    frame.LoadControllerConfig(1);
    frame.LoadControllerConfig(2);
    int n = 1;
    for (auto _ : state) {
        n = 3 - n;
        frame.LoadControllerConfig(n);
        benchmark::DoNotOptimize(frame.m_mapInputCards[0].size());
    }
}
BENCHMARK(BM_LoadControllerConfigAgain)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
