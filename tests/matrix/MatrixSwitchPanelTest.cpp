// The matrix switching page of the navigation bar, offscreen: one group per matrix in use, each
// switching, renaming, saving and calling layouts and clearing outputs of its own matrix, against
// recording drivers and against the simulated matrix switcher.
#include "SimMatrixRecord.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/ModifyMatrixName.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSceneSave.h"
#include "matrix/MatrixSwitch.h"
#include "matrix/audio/AudioCardLayout.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "support/MatrixDriverFake.h"
#include "support/ModalScript.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Call = testsupport::MatrixDriverFake::Call;

// The control names of group g: input list, switch, output edit, rename, layout list, save, call, X.
struct GroupIds {
    const char *box, *inputs, *switchTo, *output, *rename, *layouts, *save, *call, *close;
};
const GroupIds kIds[] = {
    {"id1204", "id1211", "id1212", "id1213", "id1729", "id2118", "id2117", "id1195", "id2129"},
    {"id1203", "id1202", "id1206", "id1200", "id1730", "id2120", "id2119", "id1196", "id2130"},
    {"id1205", "id1207", "id1208", "id1209", "id1731", "id2122", "id2121", "id1197", "id2131"},
    {"id1218", "id1219", "id1220", "id1221", "id1732", "id2124", "id2123", "id1198", nullptr},
    {"id1223", "id1225", "id1226", "id1227", "id1733", "id2126", "id2125", "id1199", nullptr},
    {"id1224", "id1229", "id1230", "id1231", "id1734", "id2128", "id2127", "id1215", nullptr},
};

class switchPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetLogDir(folder.Path() + "Log"));
        manager.SetControllerPaths(folder.Path(), 1);
        manager.Reload();  // no route file yet: the first edit starts one
    }
    void TearDown() override
    {
        manager.StopLayoutThread();
        if (m_simStarted) {
            HT_Uninitialize();
            contrl::SetTimeouts(contrl::Timeouts());
        }
    }

    // Plug-in matrices of the given ids in use, recorded by the fake driver, with 16 inputs and
    // outputs each.
    void UseMatrices(std::initializer_list<int> ids)
    {
        manager.SetDriver(&driver);
        manager.vecFactories.assign(1, tagMatrixFactoryRes());
        for (int id : ids) {
            tagMatrixInfo m;
            m.nMatrixId = id;
            m.bEnable = 1;
            m.nInputCount = 16;
            m.nOutputCount = 16;
            manager.vecFactories[0].vecMatrix.push_back(m);
            manager.mapLinkFlags[id] = {0, 1};
        }
    }
    // The simulator's matrices at addresses 1, 2 and 4 as plug-in matrices 1, 2 and 4.
    void UseSimMatrices()
    {
        m_simStarted = true;
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(folder.Write("scenario.json", R"({"matrixSwitcher": {"matrices": [
            {"address": 1, "inputs": 16, "outputs": 16}, {"address": 2, "inputs": 16, "outputs": 16},
            {"address": 4, "inputs": 16, "outputs": 16}]}})"));
        ASSERT_TRUE(m_sim.Start(folder.File("scenario.json")));
        DeviceExSetDevPath(1);
        for (int id : {1, 2, 4})
            ASSERT_EQ(MATRIX_Modify(matrixtest::SimMatrixRecord(id, id, 2, m_sim.TcpPort(QStringLiteral("matrixSwitcher")))), 1);
        manager.Reload();
    }

    template <class T>
    T* Control(const char* name)
    {
        T* control = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QComboBox* Inputs(int g) { return Control<QComboBox>(kIds[g - 1].inputs); }
    QComboBox* Layouts(int g) { return Control<QComboBox>(kIds[g - 1].layouts); }
    QLineEdit* Output(int g) { return Control<QLineEdit>(kIds[g - 1].output); }
    void Click(const char* name) { Control<QPushButton>(name)->click(); }
    // Picks input `input` of group g and types the output.
    void Choose(int g, int input, int output)
    {
        Inputs(g)->setCurrentIndex(input - 1);
        QLineEdit* edit = Output(g);
        edit->clear();
        QTest::keyClicks(edit, QString::number(output));
    }
    static QStringList Entries(QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    // The route records of the document, by matrix: output -> input.
    std::map<int, std::map<int, int>> Records() const
    {
        std::map<int, std::map<int, int>> out;
        const TiXmlElement* root = manager.docRoutes.FirstChildElement("matrixs");
        const TiXmlElement* route = root ? root->FirstChildElement("RouteMap") : nullptr;
        const TiXmlElement* map = route ? route->FirstChildElement("MatrixMap") : nullptr;
        for (const TiXmlElement* m = map ? map->FirstChildElement("matrix") : nullptr; m;
             m = m->NextSiblingElement("matrix"))
            for (const TiXmlElement* c = m->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel"))
                out[std::atoi(m->Attribute("id"))][std::atoi(c->Attribute("output_id"))] =
                    std::atoi(c->Attribute("input_id"));
        return out;
    }

    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    testsupport::MatrixDriverFake driver;
    testsupport::SimProcess m_sim;
    bool m_simStarted = false;
    CMatrixManager manager;
    CAudioCardLayout cards;
    CAudioVideoSyncMap audio{manager, cards};
    CMatrixSwitch panel{nullptr, &manager, &audio};
};

}  // namespace

// Matrices 1, 2 and 4 (and one the manager cannot name): groups 1 to 3 show the three, and every
// control of group 3 serves matrix 4; the rest are hidden.
TEST_F(switchPanel, EachGroupServesTheMatrixItShows)
{
    UseMatrices({1, 2, 4, 9});
    manager.SetMatrixNameAndOutputs(4, QStringLiteral("Hall audio"), 12);
    manager.SetLayoutName(3, 1, QStringLiteral("three"));
    manager.SetLayoutName(4, 2, QStringLiteral("four"));
    manager.SetLayoutName(4, 6, QStringLiteral("later"));
    panel.InitPanels();
    panel.show();

    for (int g = 1; g <= 6; ++g) {
        SCOPED_TRACE(g);
        const bool shown = g <= 3;
        EXPECT_EQ(Control<QGroupBox>(kIds[g - 1].box)->isVisible(), shown);
        EXPECT_EQ(Inputs(g)->isVisible(), shown);
        EXPECT_EQ(Layouts(g)->isVisible(), shown);
        EXPECT_EQ(Control<QPushButton>(kIds[g - 1].call)->isVisible(), shown);
        if (kIds[g - 1].close) {
            EXPECT_EQ(Control<QPushButton>(kIds[g - 1].close)->isVisible(), shown);
        }
    }
    EXPECT_EQ(panel.GroupMatrixId(3), 4);
    EXPECT_EQ(Control<QGroupBox>("id1205")->title(), QStringLiteral("Hall audio"));
    EXPECT_EQ(Control<QPushButton>("id1208")->text(), LoadResourceString(616));
    EXPECT_EQ(Entries(Layouts(3)), (QStringList{"[2] four", "[6] later"}));
    EXPECT_EQ(Layouts(3)->currentIndex(), 0);
    EXPECT_TRUE(Entries(Layouts(2)).isEmpty());
    EXPECT_EQ(Control<QSpinBox>("id1210")->maximum(), 16) << "the record's output count";
    EXPECT_EQ(panel.DisplaySize().width(), 256) << "the form's width, inside the navigation bar";
    EXPECT_EQ(panel.DisplaySize().height(), Layouts(4)->geometry().bottom() + 1 + 30)
        << "down to the last group of a record in use, shown or not";

    Choose(3, 5, 9);
    Click("id1208");
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{4, 5, 9}}));
    EXPECT_EQ(Records(), (std::map<int, std::map<int, int>>{{4, {{9, 5}}}})) << "recorded though not wired";
    driver.Forget();
    Click("id2131");
    EXPECT_EQ(driver.Calls(), (std::vector<Call>{{"PluginClose", {0, 4, 9}}}));
    EXPECT_TRUE(Records()[4].empty());
    EXPECT_TRUE(testsupport::DailyLogs(folder.Path() + "Log")
                    .contains(QString::fromUtf8("KORVATH1000&Quorlin 关闭音频矩阵ID[4],通道:[9]")));

    // Without a matrix in use every group hides; the page keeps its size.
    UseMatrices({});
    panel.BuildPanels();
    EXPECT_FALSE(Control<QGroupBox>("id1204")->isVisible());
}

// Sixteen inputs by name with their item data; an output typed above the count is lowered to it
// before the switch; the input and output chosen survive a rebuild, and nothing selected switches
// nothing.
TEST_F(switchPanel, InputsOutputsAndTheirChoiceAcrossRebuilds)
{
    UseMatrices({2});
    manager.SetChannelInfo(2, 3, 3, QStringLiteral("Camera 3"));
    panel.InitPanels();

    QComboBox* inputs = Inputs(1);
    ASSERT_EQ(inputs->count(), 16);
    EXPECT_EQ(inputs->itemText(2), QStringLiteral("Camera 3"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inputs->itemData(i).toInt(), 2 * 65536 + i + 1);
    EXPECT_EQ(inputs->currentIndex(), 0);

    Choose(1, 6, 40);
    Click("id1212");
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{2, 6, 16}}));
    EXPECT_EQ(Output(1)->text(), QStringLiteral("16"));

    Choose(1, 7, 9);
    panel.BuildPanels();
    panel.InitPanels();
    EXPECT_EQ(Inputs(1)->currentIndex(), 6);
    EXPECT_EQ(Output(1)->text(), QStringLiteral("9"));

    driver.Forget();
    Inputs(1)->setCurrentIndex(-1);
    Click("id1212");
    EXPECT_TRUE(driver.Calls().empty());
}

// A rename shows the new name in place and maps the logical channel to the physical one of the
// same number; "保存" lists the new layout; "调取" logs and re-applies the group's own matrix.
TEST_F(switchPanel, RenameSaveAndCallServeTheGroupsMatrix)
{
    UseMatrices({1, 4});
    manager.SetChannelInfo(4, 3, 11, QStringLiteral("Old"));
    panel.InitPanels();

    Inputs(2)->setCurrentIndex(2);
    {
        testsupport::ModalScript script;
        script.Then<CModifyMatrixName>([](CModifyMatrixName* d) {
            QLineEdit* edit = d->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), QStringLiteral("Old"));
            edit->setText(QStringLiteral("Lectern"));
            d->accept();
        });
        Click("id1730");
        EXPECT_EQ(script.Done(), 1);
    }
    EXPECT_EQ(Inputs(2)->itemText(2), QStringLiteral("Lectern"));
    EXPECT_EQ(Inputs(2)->currentIndex(), 2);
    EXPECT_EQ(Inputs(2)->itemData(2).toInt(), 4 * 65536 + 3);
    EXPECT_EQ(manager.LogicalToPhysical(4, 3), 3);
    tagMatrixKindInfo names;
    ASSERT_EQ(manager.GetKindInfo(4, &names), 1);
    EXPECT_EQ(names.mapChannelNames[3].Text(0), QStringLiteral("Lectern"));

    {
        testsupport::ModalScript script;
        script.Then<CMatrixSceneSave>([](CMatrixSceneSave* d) {
            EXPECT_EQ(d->GetMatrixId(), 4);
            d->SetLayoutId(5);
            d->SetName(QStringLiteral("A"));
            d->OnSave();
        });
        Click("id2119");
        EXPECT_EQ(script.Done(), 1);
    }
    EXPECT_EQ(Entries(Layouts(2)), QStringList{"[5] A"});
    EXPECT_TRUE(Entries(Layouts(1)).isEmpty());
    EXPECT_TRUE(QFile::exists(manager.LayoutPath(5)));

    Click("id1196");
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !manager.IsLayoutThreadRunning(); }));
    EXPECT_TRUE(testsupport::DailyLogs(folder.Path() + "Log").contains(QString::fromUtf8("\n调取矩阵场景 ID =5 ")));
}

// A connect rebuilds the page (the matrices it shows, their layout lists) while the rename dialog
// is open: the name goes to the input the dialog was opened for, in the group showing its matrix
// now; and a rebuild keeps the layout each group had chosen.
TEST_F(switchPanel, ARenameNamesItsInputWhenAConnectRebuildsThePageUnderIt)
{
    UseMatrices({1, 4});
    panel.InitPanels();
    Inputs(2)->setCurrentIndex(2);
    {
        testsupport::ModalScript script;
        script.Then<CModifyMatrixName>([this](CModifyMatrixName* d) {
            // The connect finds matrix 4 alone: it moves to the first group.
            UseMatrices({4});
            panel.InitPanels();
            d->findChild<QLineEdit*>()->setText(QStringLiteral("Lectern"));
            d->accept();
        });
        Click("id1730");
        EXPECT_EQ(script.Done(), 1);
    }
    ASSERT_EQ(panel.GroupMatrixId(1), 4);
    EXPECT_EQ(Inputs(1)->itemText(2), QStringLiteral("Lectern"));
    EXPECT_EQ(Inputs(1)->currentIndex(), 2);
    tagMatrixKindInfo names;
    ASSERT_EQ(manager.GetKindInfo(4, &names), 1);
    EXPECT_EQ(names.mapChannelNames[3].Text(0), QStringLiteral("Lectern"));

    for (const int layout : {5, 6}) {
        testsupport::ModalScript script;
        script.Then<CMatrixSceneSave>([layout](CMatrixSceneSave* d) {
            d->SetLayoutId(layout);
            d->SetName(QStringLiteral("L%1").arg(layout));
            d->OnSave();
        });
        Click("id2117");
    }
    ASSERT_EQ(Entries(Layouts(1)), (QStringList{"[5] L5", "[6] L6"}));
    Layouts(1)->setCurrentIndex(1);
    panel.InitPanels();
    EXPECT_EQ(Layouts(1)->currentData().toInt(), 6);
}

// Against the simulator: "调取" brings the layout's routes back onto the group's matrix, and "X"
// closes the output there and removes its route record.
TEST_F(switchPanel, LayoutsAndClosesReachTheSimulatedMatrix)
{
    UseSimMatrices();
    panel.InitPanels();
    ASSERT_EQ(panel.GroupMatrixId(3), 4);

    Choose(3, 5, 3);
    Click("id1208");
    EXPECT_EQ(m_sim.Crosspoint(4, 3), 5);
    {
        testsupport::ModalScript script;
        script.Then<CMatrixSceneSave>([](CMatrixSceneSave* d) {
            d->SetLayoutId(5);
            d->SetName(QStringLiteral("A"));
            d->OnSave();
        });
        Click("id2121");
    }
    ASSERT_EQ(Entries(Layouts(3)), QStringList{"[5] A"});

    Choose(3, 7, 3);
    Click("id1208");
    ASSERT_EQ(m_sim.Crosspoint(4, 3), 7);
    Click("id1197");
    EXPECT_TRUE(testsupport::WaitUntil([this] { return m_sim.Crosspoint(4, 3) == 5; }));
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !manager.IsLayoutThreadRunning(); }));
    EXPECT_EQ(Records()[4][3], 5);

    Click("id2131");
    EXPECT_EQ(m_sim.Crosspoint(4, 3), 0);
    EXPECT_EQ(Records()[4].count(3), 0u);
}

TEST_F(switchPanel, EscapeStaysInThePage)
{
    QDialog bar;
    auto* layout = new QVBoxLayout(&bar);
    CMatrixSwitch page(nullptr, &manager, &audio);
    layout->addWidget(&page);
    bar.show();
    page.setFocus();
    QTest::keyClick(&page, Qt::Key_Escape);
    EXPECT_TRUE(bar.isVisible());
}

namespace {

// The page scrolls its form through the dialog scroll helper.
class switchPanelScrolling : public switchPanel {};

TEST_F(switchPanelScrolling, TheWheelAndTheBarMoveTheForm)
{
    panel.resize(400, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QWidget* form = panel.viewport()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_EQ(panel.ScrollHelper().GetPageSize().height(), 300);

    QWheelEvent notch(QPointF(50, 50), panel.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(panel.viewport(), &notch);
    EXPECT_EQ(form->pos(), QPoint(0, -60)) << "one notch, one line";

    panel.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(form->pos(), QPoint(0, -360));
    EXPECT_EQ(panel.verticalScrollBar()->value(), 360);
    panel.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(panel.verticalScrollBar()->value(), 360) << "the bar stays where the form is";

    // Room for everything: the form goes back to the top.
    panel.resize(400, 800);
    EXPECT_EQ(form->pos(), QPoint(0, 0));
}

}  // namespace
