// The matrix layout save dialog, the screen synchronisation mode dialog and the chooser of the
// platform's processor, driven through their controls offscreen.
#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/PlatformLogin.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSceneSave.h"
#include "matrix/ScreenSynMode.h"
#include "matrix/SelControlPanel.h"
#include "platform/Profile.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

namespace {

// Dialogs are filled through the same setters their callers use, initialised with OnInitDialog and
// then worked by key strokes and clicks on controls found by object name; a control that is not
// found is reported as a test failure. The layout tests run on a manager with files in a temporary
// folder, the synchronisation tests on a simulated processor reached over a link, and the
// processor choice on the global device list. What a dialog needs has to be set before
// OnInitDialog, which fills the controls from it. Results are read from the dialog, the files, the
// manager or a newly opened dialog.
template <typename Widget>
Widget* Control(QWidget& dialog, const char* name)
{
    auto* w = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class layoutSaveDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        manager.SetControllerPaths(folder.Path(), 2);
        manager.Reload();
        manager.SetWiring(4, 0, 3, 7);  // the route document exists from here on
        // Names are kept per matrix: layout 8 is named for matrix 2, so the dialog, which works
        // for matrix 3, must not show it.
        manager.SetLayoutName(2, 8, QStringLiteral("matrix 2's eight"));
        manager.SetLayoutName(3, 7, QStringLiteral("seven"));
        dialog.SetMatrixId(3);
        dialog.OnInitDialog();
    }
    // Typing sends one key at a time, so the field checks each as it would a user's; setText would
    // pass by a validator. "41" thus arrives as 4 and then 1, and refusing the 1 leaves 4.
    void TypeId(const QString& text)
    {
        QLineEdit* edit = Control<QLineEdit>(dialog, "id2131");
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void TypeName(const QString& text)
    {
        QLineEdit* edit = Control<QLineEdit>(dialog, "id1200");
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QString Name() { return Control<QLineEdit>(dialog, "id1200")->text(); }
    QString LayoutFile(int id) const { return QStringLiteral("Controllers/2/matrixLayout/Layout_%1.xml").arg(id); }

    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    // Declared before the dialog, which is given its address, so the manager is built first and
    // destroyed after it.
    CMatrixManager manager;
    CMatrixSceneSave dialog{nullptr, &manager};
};

class syncModeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulated processor has to run before the link is made, because the link needs the
        // port it listens on. A failed ASSERT keeps the test body from running without a
        // connection.
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("processor-matrices.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort(QStringLiteral("processor")));
        ASSERT_TRUE(m_link->Connected());
    }
    // A dialog for the panel, opened as the wall opens it.
    std::unique_ptr<CScreenSynMode> Open(int panel)
    {
        auto dialog = std::make_unique<CScreenSynMode>();
        dialog->SetGroup(ScreenGroup::Numbered(panel));
        dialog->OnInitDialog();
        return dialog;
    }
    static void Choose(CScreenSynMode& dialog, const char* card, const char* mode)
    {
        Control<QRadioButton>(dialog, card)->click();
        Control<QRadioButton>(dialog, mode)->click();
    }
    // The first two radios are the card kinds and the last three the modes, so a dialog showing a
    // value has one checked in each group.
    static std::vector<bool> Radios(CScreenSynMode& dialog)
    {
        std::vector<bool> checked;
        for (const char* id : {"id2039", "id2040", "id2033", "id2034", "id2035"})
            checked.push_back(Control<QRadioButton>(dialog, id)->isChecked());
        return checked;
    }

    // Declared before the link, so the link is closed while the simulated processor still runs.
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
};

class processorChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device list belongs to a singleton shared by the whole test program, so it is saved
        // here and put back in TearDown.
        m_saved = CCameraTreeIndex::GetInstance()->m_DevList.devices;
        CCameraTreeIndex::GetInstance()->m_DevList.devices = {{"id-a", "Hall"}, {"id-b", "Lobby"}, {"id-c", "Tower"}};
        dialog.m_Device = {"id-b", "Lobby"};
    }
    void TearDown() override
    {
        CCameraTreeIndex::GetInstance()->m_DevList.devices = m_saved;
    }
    // Returns "none" when the key is absent, which tells a choice that was not stored from one
    // that was.
    QString Stored() const
    {
        return platform::GetPrivateProfileString(QStringLiteral("TOPPLANT"), QStringLiteral("RedaduzuControlIID"),
                                                 QStringLiteral("none"), TopPlantIniPath());
    }

    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    CSelControlPanel dialog;
    std::list<tagClientDevice> m_saved;
};

}  // namespace

// ---- The layout save dialog ----

TEST_F(layoutSaveDialog, SaveCopiesTheRoutesAndStoresTheTrimmedName)
{
    EXPECT_EQ(Control<QSpinBox>(dialog, "id2130")->value(), 1);
    TypeId("5");
    // The blanks around the name must be gone in the list of names below.
    TypeName(" A ");
    Control<QPushButton>(dialog, "id2121")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(folder.Read(LayoutFile(5)), folder.Read("Controllers/2/Config/Matrix-Route.xml"));
    // The new layout comes after layout 7 although its number is lower, so the names keep the
    // order in which they were added.
    EXPECT_EQ(manager.GetLayoutNames(3),
              (std::vector<tagMatrixLayoutName>{{7, QStringLiteral("seven")}, {5, QStringLiteral("A")}}));

    // An existing layout is saved over without a question.
    manager.SetWiring(5, 0, 3, 8);
    // Clears the Accepted of the first save, which would otherwise satisfy the check after the
    // second.
    dialog.setResult(0);
    dialog.SetLayoutId(5);
    TypeName("A2");
    Control<QPushButton>(dialog, "id2121")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(folder.Read(LayoutFile(5)), folder.Read("Controllers/2/Config/Matrix-Route.xml"));
    EXPECT_EQ(manager.GetLayoutNames(3).back(), (tagMatrixLayoutName{5, QStringLiteral("A2")}));
}

TEST_F(layoutSaveDialog, ANameOfBlanksSavesNothingAndRenamingCopiesNoFile)
{
    TypeId("6");
    for (const char* blank : {"", "   "}) {
        TypeName(QString::fromLatin1(blank));
        Control<QPushButton>(dialog, "id2121")->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << '"' << blank << '"';
    }
    EXPECT_FALSE(QFile::exists(folder.File(LayoutFile(6))));
    // The one name is layout 7 from SetUp, so neither blank name was stored.
    EXPECT_EQ(manager.GetLayoutNames(3).size(), 1u);

    TypeName(" B ");
    // This button stores the name alone. Unlike saving it keeps the blanks around the name, and no
    // layout file is made.
    Control<QPushButton>(dialog, "id2122")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(manager.GetLayoutNames(3).back(), (tagMatrixLayoutName{6, QStringLiteral(" B ")}));
    EXPECT_FALSE(QFile::exists(folder.File(LayoutFile(6))));
}

TEST_F(layoutSaveDialog, ChangingTheIdShowsThatLayoutsStoredName)
{
    EXPECT_EQ(Name(), QString());
    // The typed text has to give way to the stored name when the id changes.
    TypeName("typed");
    TypeId("7");
    EXPECT_EQ(Control<QSpinBox>(dialog, "id2130")->value(), 7);
    EXPECT_EQ(Name(), QStringLiteral("seven"));
    // The spin box and the number field follow each other: typing 7 moved the box, and stepping
    // the box now changes the field.
    Control<QSpinBox>(dialog, "id2130")->stepUp();
    EXPECT_EQ(Control<QLineEdit>(dialog, "id2131")->text(), QStringLiteral("8"));
    EXPECT_EQ(Name(), QString()) << "layout 8 is named for matrix 2 only";
    Control<QSpinBox>(dialog, "id2130")->stepDown();
    EXPECT_EQ(Name(), QStringLiteral("seven"));
    TypeId("41");
    EXPECT_EQ(Name(), QString()) << "no layout 41";
    EXPECT_EQ(Control<QSpinBox>(dialog, "id2130")->value(), 4) << "41 is typed as 4, then refused";
}

// ---- The screen synchronisation mode dialog ----

TEST_F(syncModeDialog, TheRadiosShowTheProcessorsValueAndApplySendsTheChoice)
{
    // The scenario's panels hold 1, 4, 0 and 5.
    EXPECT_EQ(Radios(*Open(0)), (std::vector<bool>{true, false, false, true, false}));
    // The value is four times the card kind plus the mode: 4 is kind 1 with mode 0, and 5, held by
    // panel 3, is kind 1 with mode 1.
    EXPECT_EQ(Radios(*Open(1)), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(Radios(*Open(3)), (std::vector<bool>{false, true, false, true, false}));

    struct Case {
        const char *card, *mode;
        std::vector<bool> reopened;
    };
    const Case cases[] = {
        {"id2040", "id2035", {false, true, false, false, true}},  // 4K, synchronous with delay: 6
        {"id2039", "id2034", {true, false, false, true, false}},  // ordinary, synchronous: 1
    };
    for (const Case& c : cases) {
        auto dialog = Open(2);
        Choose(*dialog, c.card, c.mode);
        Control<QPushButton>(*dialog, "id1")->click();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("OK")) << c.card << c.mode;
        // A new dialog reads the value from the processor, so this shows what was really set and
        // not what the first dialog still displays.
        EXPECT_EQ(Radios(*Open(2)), c.reopened) << c.card << c.mode;
    }
    EXPECT_EQ(CScreenSynMode::ValueOf(1, 2), 6);
    EXPECT_EQ(CScreenSynMode::ValueOf(0, 1), 1);
}

TEST_F(syncModeDialog, ARefusedReadLeavesApplyDisabledAndARefusedSetSaysFail)
{
    // The refusal is set before Open because the dialog reads the value while it is initialised.
    // It is used up by then: the last Open of this test reads normally.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_GetScreenSynModeType")));
    auto dialog = Open(0);
    EXPECT_EQ(Radios(*dialog), (std::vector<bool>(5, false)));
    QPushButton* apply = Control<QPushButton>(*dialog, "id1");
    EXPECT_FALSE(apply->isEnabled());
    Control<QRadioButton>(*dialog, "id2040")->click();
    EXPECT_FALSE(apply->isEnabled()) << "a card kind without a mode";
    // A click on a disabled button does nothing in Qt, and the call count confirms that no set
    // reached the processor.
    apply->click();
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetScreenSynModeType")), 0);

    // With a card kind already chosen, adding a mode completes the choice and enables the button,
    // even though the first read was refused.
    Control<QRadioButton>(*dialog, "id2033")->click();
    EXPECT_TRUE(apply->isEnabled());
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_SetScreenSynModeType")));
    apply->click();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Fail"));
    EXPECT_EQ(Radios(*Open(0)), (std::vector<bool>{true, false, false, true, false})) << "still 1";
}

// ---- The processor choice ----

TEST_F(processorChoice, TheChosenProcessorIsTakenAndItsPositionStored)
{
    dialog.OnInitDialog();
    QComboBox* box = Control<QComboBox>(dialog, "id1878");
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), QStringLiteral("Lobby")) << "the preset is selected";
    // The item data is the position counted from 1, so Tower at index 2 carries 3, and that number
    // is what is stored.
    EXPECT_EQ(box->itemData(2).toInt(), 3);
    box->setCurrentIndex(2);
    Control<QPushButton>(dialog, "id1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(), QStringLiteral("3"));
    EXPECT_EQ(dialog.m_Device.strId, "id-c");
    EXPECT_EQ(dialog.m_Device.strName, "Tower");
}

TEST_F(processorChoice, WithoutASelectedEntryOkCannotBePressedAndThePresetStays)
{
    // This id is not in the list, so nothing is selected, and the dialog must not fall back to the
    // first entry.
    dialog.m_Device = {"id-x", "Gone"};
    dialog.OnInitDialog();
    QPushButton* ok = Control<QPushButton>(dialog, "id1");
    EXPECT_EQ(Control<QComboBox>(dialog, "id1878")->currentIndex(), -1);
    EXPECT_FALSE(ok->isEnabled());
    ok->click();
    // Called directly, accept() goes past the disabled button, so the dialog itself has to refuse
    // when nothing is selected.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(), QStringLiteral("none"));
    EXPECT_EQ(dialog.m_Device.strId, "id-x");

    // An empty platform list offers nothing to choose.
    CCameraTreeIndex::GetInstance()->m_DevList.devices.clear();
    dialog.m_Device = {"id-b", "Lobby"};
    // The second initialisation has to empty the box first, or the three entries of the first
    // would still be offered.
    dialog.OnInitDialog();
    EXPECT_EQ(Control<QComboBox>(dialog, "id1878")->count(), 0);
    EXPECT_FALSE(ok->isEnabled());
}
