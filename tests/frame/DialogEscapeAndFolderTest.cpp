// Dialogs the frame opens, as the operator meets them: Escape pressed wherever a dialog puts the
// focus on opening does what its Cancel does (the splicing settings send the processor the stored
// state again, the hot-key panel keeps its keys), and the scene file's Open dialog opens in the
// current controller's Layouts folder with no path in its file name field.
#include "link/ConnectFixture.h"

#include "app/HotkeyFixture.h"
#include "app/HotkeyManager.h"
#include "app/HotkeyPanel.h"
#include "frame/FrameDialogs.h"
#include "settings/PingJieSettings.h"
#include "support/ModalScript.h"
#include "ui/HotKeyCtrl.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace dialogescapetest {

constexpr uint kSplicingSettings = 33201;
constexpr uint kHotkeys = 33352;
constexpr uint kSceneFromFile = 33213;
constexpr int kHelpKeyControl = 2072;

class DialogEscapeTest : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        m_savedRegistrar = CHotkeyManager::SetRegistrar(&m_registrar);
        RegisterFrameDialogs();
        m_savedUserType = theApp.g_nLoginUserType;
        theApp.g_nLoginUserType = 0;
        UseSimController(4);
        ASSERT_EQ(Connect(), 1);
        m_frame->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_keys.UnregisterHotkeys();
        m_keys.m_mapHotkeys.clear();
        m_keys.SetIniPath(QString());
        CHotkeyManager::SetRegistrar(m_savedRegistrar);
        m_frame->hide();
        theApp.g_nLoginUserType = m_savedUserType;
        ConnectViewTest::TearDown();
    }

    bool Send(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }

    // Where the dialog puts the focus on opening (the operator's keys go there).
    static QWidget* FocusOnOpening(QWidget* dialog)
    {
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        return focus && dialog->isAncestorOf(focus) ? focus : dialog->focusWidget();
    }

    // Presses Escape in the dialog's focus: true when that closed it. A dialog Escape leaves
    // open is closed here without its Cancel, so the test goes on.
    static bool EscapeCloses(QDialog* dialog, QString* focusClass = nullptr)
    {
        QWidget* focus = FocusOnOpening(dialog);
        if (focusClass)
            *focusClass = focus ? QString::fromLatin1(focus->metaObject()->className()) : QString();
        QTest::keyClick(focus ? focus : dialog, Qt::Key_Escape);
        if (!dialog->isVisible())
            return true;
        dialog->QDialog::done(QDialog::Rejected);
        return false;
    }

    // The processor's group as the simulator holds it.
    QJsonObject SimGroup(int group)
    {
        return m_sim.ProcessorGroup(group);
    }

    // The setting calls the processor received since the last reset, in order.
    QStringList SetCalls()
    {
        return m_sim.CallsStartingWith(QStringLiteral("HT_Set"));
    }

    CHotkeyManager& m_keys = CHotkeyManager::GetInstance();
    hotkeytest::RecordingRegistrar m_registrar;
    platform::IHotkeyRegistrar* m_savedRegistrar = nullptr;
    int m_savedUserType = 0;
};

class escapeActsAsCancel : public DialogEscapeTest {};

TEST_F(escapeActsAsCancel, TheSplicingSettingsSendTheStoredStateAgainAndClose)
{
    ASSERT_EQ(SimGroup(0).value("enabled").toInt(), 1);
    struct Way {
        const char* what;
        bool escape;
    };
    const Way ways[] = {{"Cancel", false}, {"Escape", true}};
    QStringList sent[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ways[i].what);
        // What an OK that failed half-way leaves on the processor: group 0 switched off and 1x1.
        ASSERT_NE(HT_SetScreenWallEnableStatus(g_lDeviceHandle, 0, 0), 0);
        const tagSCREEN_COMB_MODE one{0, 1, 1, 0, 0};
        ASSERT_NE(HT_SetCombMode(g_lDeviceHandle, &one, -1), 0);
        ASSERT_TRUE(m_sim.ResetCalls());
        bool closed = false;
        QString focus;
        testsupport::ModalScript script;
        script.Then<CPingJieSettings>([&](CPingJieSettings* d) {
            if (ways[i].escape) {
                closed = EscapeCloses(d, &focus);
            } else {
                d->findChild<QPushButton*>(QStringLiteral("buttonCancel"))->click();
                closed = !d->isVisible();
            }
        });
        ASSERT_TRUE(Send(kSplicingSettings));
        ASSERT_EQ(script.Done(), 1) << "the dialog never opened";
        EXPECT_TRUE(closed) << "still open, the focus in " << focus.toStdString();
        sent[i] = SetCalls();
        EXPECT_EQ(SimGroup(0).value("enabled").toInt(), 1);
        EXPECT_EQ(SimGroup(0).value("cols").toInt(), 3);
        EXPECT_EQ(SimGroup(0).value("rows").toInt(), 2);
    }
    EXPECT_FALSE(sent[0].isEmpty());
    EXPECT_EQ(sent[1].join(QStringLiteral(", ")).toStdString(), sent[0].join(QStringLiteral(", ")).toStdString())
        << "Escape sends what Cancel sends";
}

TEST_F(escapeActsAsCancel, TheHotKeyPanelClosesFromItsKeyFieldAndKeepsItsKeys)
{
    // Help on Escape itself, stored by an older panel; the others on CONTROL+F8 and F9.
    const QByteArray stored = "[APP]\r\n110=0:1B\r\n111=2:77\r\n112=2:78\r\n";
    ASSERT_TRUE(m_folder.Write(QStringLiteral("xcode_config.ini"), stored));
    m_keys.SetIniPath(m_folder.File(QStringLiteral("xcode_config.ini")));
    m_keys.InstallHotkeys();
    QString shown;
    QString focus;
    bool closed = false;
    testsupport::ModalScript script;
    script.Then<CHotkeyPanel>([&](CHotkeyPanel* d) {
        shown = d->KeyControl(kHelpKeyControl)->text();
        closed = EscapeCloses(d, &focus);
    });
    ASSERT_TRUE(Send(kHotkeys));
    ASSERT_EQ(script.Done(), 1) << "the dialog never opened";
    EXPECT_EQ(focus.toStdString(), "CHotKeyCtrl") << "the key field has the focus on opening";
    EXPECT_TRUE(closed) << "still open, the focus in " << focus.toStdString();
    EXPECT_EQ(shown.toStdString(), CHotKeyCtrl::HotKeyName(0x1B, 0).toStdString());
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(m_folder.Read(QStringLiteral("xcode_config.ini")).toStdString(), stored.toStdString()) << "nothing saved";
    tagHotkey help;
    ASSERT_TRUE(m_keys.GetHotkey(CHotkeyManager::kHelp, &help));
    EXPECT_EQ(help.vk, 0x1B);
    tagHotkey maximise;
    ASSERT_TRUE(m_keys.GetHotkey(CHotkeyManager::kHelp + 1, &maximise));
    EXPECT_EQ(maximise.vk, 0x77) << "Escape was not taken as the shortcut";
}

class sceneFileOpenFolder : public DialogEscapeTest {};

TEST_F(sceneFileOpenFolder, TheOpenDialogShowsTheControllersLayoutsFolder)
{
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/1/Layouts/3.Layouts.scd"), "scene"));
    QString folder;
    QString fileName;
    testsupport::ModalScript script;
    script.Then<QFileDialog>([&](QFileDialog* d) {
        QApplication::processEvents();
        folder = d->directory().absolutePath();
        if (const auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            fileName = edit->text();
        d->reject();
    });
    ASSERT_TRUE(Send(kSceneFromFile));
    ASSERT_EQ(script.Done(), 1) << "the Open dialog never opened";
    EXPECT_EQ(folder.toStdString(), QDir(m_folder.File(QStringLiteral("Controllers/1/Layouts"))).absolutePath().toStdString());
    EXPECT_FALSE(fileName.contains(QLatin1Char('\\'))) << fileName.toStdString();
    EXPECT_TRUE(fileName.isEmpty()) << fileName.toStdString();
}

}  // namespace dialogescapetest
