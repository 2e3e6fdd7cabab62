// A store file whose write failed is told in the status bar with what became of the edit: kept
// for the next good save, or put back. On a 1600 x 900 and a 1280 x 800 screen, in each language,
// with the program folder's real path (a long one), the notice's words read whole: the path gives
// way, shortened in its middle, and its tip holds it whole.
#include "RibbonFrameSupport.h"

#include "app/DeviceList.h"
#include "app/OperatorNotice.h"
#include "app/SignalSourceStore.h"
#include "support/InterfaceLanguage.h"
#include "ui/RibbonStatusPane.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace frametest;

namespace {

// The program folder's path, as long as an operator's installation may make it.
const QString kLongFolder = QStringLiteral("Tessaly video wall operator station of the main control room in "
                                           "building A/program files of the operator client/");

const QByteArray kNames = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT>\r\n    <Controller id=\"1\" "
                          "name=\"Hall A\" />\r\n</ROOT>\r\n";
const QByteArray kList = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<device_list selected=\"1\">\r\n"
                         "    <device id=\"1\" enable=\"1\" name=\"C1\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.1\" "
                         "port=\"5000\" com=\"COM1\" baudrate=\"115200\" />\r\n</device_list>\r\n";

TEST(textsFit, TheNotWrittenNoticeReadsWholeWithTheProgramFoldersLongPath)
{
    ScopedLayoutInputs inputs;
    inputs.Set({});
    testsupport::TempFolder folder;
    const QString home = folder.Path() + kLongFolder;
    testsupport::ScopedAppDir appDir(home);
    const QString namesRelative = kLongFolder + QStringLiteral("Controllers/Config/SpM_Name.xml");
    const QString listRelative = kLongFolder + QStringLiteral("Controllers/Config/MultiDevice.xml");
    ASSERT_TRUE(folder.Write(namesRelative, kNames));
    ASSERT_TRUE(folder.Write(listRelative, kList));
    const auto frame = BuildFrame();
    ASSERT_NE(frame->m_pNoticePane, nullptr);

    CSignalSourceStore names;
    ASSERT_EQ(names.LoadSourceNames(folder.File(namesRelative)), 1);
    CDeviceList devices;
    devices.Load(folder.File(listRelative));

    // Each store's write failing (the tests run as root, whom no permission stops: a folder takes
    // the file's place), its notice told, and then the file writable again, which ends it.
    struct Kind {
        const char* what;
        DeviceFailure failure;
        QString relative;
        std::function<void(int k)> edit;
    };
    const Kind kinds[] = {
        {"kept for the next good save", DeviceFailure::StoreNotWritten, namesRelative,
         [&](int k) { names.SetSourceName(1, 1, 0, "Lobby " + std::to_string(k)); }},
        {"put back", DeviceFailure::StoreNotWrittenPutBack, listRelative,
         [&](int k) {
             tagControllerInfo record = devices.GetDevice(1);
             record.strName = QStringLiteral("Hall %1").arg(k);
             devices.StoreDevice(1, record);
         }},
    };
    int k = 0;
    for (const QSize size : {QSize(1600, 900), QSize(1280, 800)}) {
        frame->resize(size);
        frame->show();
        QApplication::processEvents();
        for (const int language : {0, 1, 2}) {
            testsupport::ScopedInterfaceLanguage shown(language);
            for (const Kind& kind : kinds) {
                SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", language " << language
                                                << ", " << kind.what);
                const QString path = folder.File(kind.relative);
                const QByteArray bytes = folder.Read(kind.relative);
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QDir().mkpath(path));
                kind.edit(++k);
                QApplication::processEvents();
                frame->ShowOperatorNotices();
                QApplication::processEvents();

                // The sentence around the path, whole; the path shortened in its middle.
                const QString cut = QStringLiteral("\x01");
                const QStringList around = DeviceFailureText({kind.failure, {cut}}, language).split(cut);
                ASSERT_EQ(around.size(), 2);
                CRibbonStatusPane& pane = *frame->m_pNoticePane;
                const QString whole = DeviceFailureText({kind.failure, {path}}, language);
                ASSERT_EQ(pane.GetText(), whole);
                const QString text = pane.ShownText();
                EXPECT_TRUE(text.startsWith(around[0]) && text.endsWith(around[1])) << text.toStdString();
                EXPECT_LE(pane.fontMetrics().horizontalAdvance(text), pane.width()) << text.toStdString();
                EXPECT_EQ(pane.GetToolTipText(), whole) << "the tip holds the notice whole";

                ASSERT_TRUE(QDir().rmdir(path));
                ASSERT_TRUE(folder.Write(kind.relative, bytes));
                kind.edit(++k);
                frame->ShowOperatorNotices();
                ASSERT_EQ(pane.GetText(), QString()) << "the notice stands after the file was written";
            }
        }
    }
}

}  // namespace
