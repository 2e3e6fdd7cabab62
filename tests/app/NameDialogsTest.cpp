// The name dialogs: what they show, what they hand back, and the monitor dialog's route switches.
#include "app/ChangeSignalName.h"
#include "app/ControlId.h"
#include "app/ModifyControlName.h"
#include "app/ModifyMatrixName.h"
#include "app/ModifyName.h"
#include "controls/NumSpinCtrl.h"
#include "matrix/ChangeMonitorProp.h"
#include "matrix/MatrixManager.h"
#include "support/MatrixDriverFake.h"
#include "support/ModalScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using testsupport::ModalScript;

namespace {

// Gives null when the id is not found or belongs to a control of another class. Callers that
// dereference the result at once therefore need an id and a class that fit the dialog.
template <class Control>
Control* Find(const QWidget& dialog, int id)
{
    return qobject_cast<Control*>(GetDescendantWindow(&dialog, id));
}

// A missing edit gives a text such as "<no edit 1579>", so the comparison fails with the id in its
// message instead of dereferencing null.
QString Text(const QWidget& dialog, int id)
{
    const QLineEdit* edit = Find<QLineEdit>(dialog, id);
    return edit ? edit->text() : QStringLiteral("<no edit %1>").arg(id);
}

// Types a name into the dialog's name edit and presses one of its buttons.
template <class Dialog>
void Rename(ModalScript& script, int nameEdit, const QString& name, int button)
{
    // Captures by value, because the step runs only once the dialog is open, when Rename has long
    // returned and its parameters are gone.
    script.Then<Dialog>([=](Dialog* d) {
        Find<QLineEdit>(*d, nameEdit)->setText(name);
        Find<QPushButton>(*d, button)->click();
    });
}

class namedialogs : public ::testing::Test {};

}  // namespace

TEST_F(namedialogs, TheSimpleDialogsHandBackTheTypedNameOnOkOnly)
{
    // The dialogs share no common type here, so each case wraps its own static Edit call and its
    // own scripted step in std::function.
    struct Case {
        const char* dialog;
        std::function<bool(QString*)> edit;
        std::function<void(ModalScript&, const QString&, int)> type;
    };
    const Case cases[] = {
        {"CModifyName", [](QString* n) { return CModifyName::Edit(7, n); },
         [](ModalScript& s, const QString& n, int b) { Rename<CModifyName>(s, 1581, n, b); }},
        {"CModifyControlName", [](QString* n) { return CModifyControlName::Edit(7, n); },
         [](ModalScript& s, const QString& n, int b) { Rename<CModifyControlName>(s, 1872, n, b); }},
        {"CModifyMatrixName", [](QString* n) { return CModifyMatrixName::Edit(7, n); },
         [](ModalScript& s, const QString& n, int b) { Rename<CModifyMatrixName>(s, 1730, n, b); }},
        {"CChangeSignalName", [](QString* n) { return CChangeSignalName::Edit(0x00030002, n, QStringLiteral("DVI")); },
         [](ModalScript& s, const QString& n, int b) { Rename<CChangeSignalName>(s, 1292, n, b); }},
    };
    // Each dialog is run twice on the same string: first with button 2, which cancels, then with
    // button 1, which accepts. The order matters, since the accepted run overwrites "old".
    for (const Case& c : cases) {
        QString name = QStringLiteral("old");
        {
            // The script is filled before the edit call, because that call returns only after the
            // dialog has closed. The block ends this script before the next one starts.
            ModalScript script;
            c.type(script, QStringLiteral("新名字"), 2);
            EXPECT_FALSE(c.edit(&name)) << c.dialog;
            // Without this check, a false from a dialog that never opened would pass for a cancel.
            EXPECT_EQ(script.Done(), 1) << c.dialog;
        }
        EXPECT_EQ(name, QStringLiteral("old")) << c.dialog;
        {
            ModalScript script;
            c.type(script, QStringLiteral("新名字"), 1);
            EXPECT_TRUE(c.edit(&name)) << c.dialog;
        }
        EXPECT_EQ(name, QStringLiteral("新名字")) << c.dialog;
    }
}

TEST_F(namedialogs, IdsShowAsTheirDialogWantsThem)
{
    CModifyName modify;
    modify.SetName(12, QStringLiteral("屏幕"));
    // Called directly, without showing the dialog. The id and name must be set first, as this is
    // the step that puts them into the controls.
    modify.OnInitDialog();
    EXPECT_EQ(Text(modify, 1579), QStringLiteral("12"));
    EXPECT_TRUE(Find<QLineEdit>(modify, 1579)->isReadOnly());

    CModifyControlName control;
    control.SetIdAndName(205, QStringLiteral("窗口"));
    control.OnInitDialog();
    EXPECT_EQ(Text(control, 1871), QStringLiteral("205"));
    EXPECT_FALSE(Find<QLineEdit>(control, 1871)->isEnabled()) << "only the name can change";
    EXPECT_TRUE(Find<QLineEdit>(control, 1872)->isEnabled());

    struct Case {
        int packedId;
        const char* id;
        const char* type;
    };
    // The packed id is split into halves: 0x00030002 has 3 above and 2 below and shows "3-2",
    // while a lower half of 0, as in 0x00030000, leaves just "3".
    const Case cases[] = {
        {0x01000005, "5", ""},      // top byte 1: the low byte, and no type
        {0x00030002, "3-2", "DVI"},
        {0x00030000, "3", "DVI"},
    };
    for (const Case& c : cases) {
        CChangeSignalName signal;
        // "DVI" is handed over in all three cases, so the empty type expected for the first one is
        // the dialog's own decision.
        signal.SetSignal(c.packedId, QStringLiteral("源"), QStringLiteral("DVI"), 1);
        signal.OnInitDialog();
        EXPECT_EQ(Text(signal, 1293), QLatin1String(c.id)) << c.id;
        EXPECT_EQ(Text(signal, 1294), QLatin1String(c.type)) << c.id;
        EXPECT_EQ(Text(signal, 1292), QStringLiteral("源")) << c.id;
    }
}

TEST_F(namedialogs, TheMonitorDialogSwitchesOnEnterAndOkButNotOnCancel)
{
    CMatrixManager manager;
    manager.vecFactories.assign(1, tagMatrixFactoryRes());
    // Of six matrices only 2 and 4 are enabled, and only 4 has 8 outputs instead of 16. The list
    // must therefore hold two entries, and the output limit tells which matrix it was taken from.
    for (int id = 1; id <= 6; ++id) {
        tagMatrixInfo m;
        m.nMatrixId = id;
        m.bEnable = id == 2 || id == 4;
        m.nInputCount = 16;
        m.nOutputCount = id == 4 ? 8 : 16;
        manager.vecFactories[0].vecMatrix.push_back(m);
    }
    manager.ResetMatrixNames();
    SetFixedText(manager.mapMatrixNames[2].szName, QStringLiteral("VGA 矩阵"));
    SetFixedText(manager.mapMatrixNames[4].szName, QStringLiteral("DVI 矩阵"));
    // Stands in for the driver and records each switch as matrix, input and output.
    testsupport::MatrixDriverFake driver;
    manager.SetDriver(&driver);

    tagMonitorProp prop;
    prop.nMatrix = 4;
    prop.nInput = 3;
    prop.nOutput = 5;
    prop.SetLabel(QStringLiteral("M-1"));
    CChangeMonitorProp dialog;
    dialog.SetMatrixManager(&manager);
    dialog.SetProp(prop);
    dialog.OnInitDialog();
    dialog.show();

    const QComboBox* matrices = Find<QComboBox>(dialog, 1424);
    ASSERT_EQ(matrices->count(), 2);
    EXPECT_EQ(matrices->itemText(1), QStringLiteral("DVI 矩阵"));
    // The entry's data is the matrix id, not its position: entry 1 carries id 4, which matches the
    // property's nMatrix.
    EXPECT_EQ(matrices->currentData().toInt(), 4);
    double min = 0, max = 0, delta = 0;
    Find<CNumSpinCtrl>(dialog, 1202)->GetRangeAndDelta(min, max, delta);
    // The limit follows the selected matrix: 8 for matrix 4, where any other would give 16.
    EXPECT_EQ(max, 8.0);
    EXPECT_EQ(Text(dialog, 1425), QStringLiteral("3"));

    QLineEdit* input = Find<QLineEdit>(dialog, 1425);
    input->setText(QStringLiteral("7"));
    input->setFocus();
    QTest::keyClick(input, Qt::Key_Return);
    // Matrix 4 and output 5 come from the property, input 7 from the edit: Enter sends the typed
    // value and not the 3 loaded before.
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{4, 7, 5}}));
    EXPECT_TRUE(dialog.isVisible()) << "Enter applies and stays open";

    // 300 characters are more than the property keeps: 259 of them come back below.
    Find<QPlainTextEdit>(dialog, 1426)->setPlainText(QString(300, QLatin1Char('d')));
    Find<QPushButton>(dialog, 1437)->click();
    // OK switches once more, although Enter has already sent the same route, so the count goes
    // from 1 to 2.
    EXPECT_EQ(driver.Switches().size(), 2u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    tagMonitorProp out;
    dialog.GetProp(&out);
    EXPECT_EQ(out.nInput, 7);
    EXPECT_EQ(out.Description().size(), 259);
    // The label was not edited and must come back as it was set.
    EXPECT_EQ(out.Label(), QStringLiteral("M-1"));

    // Starts again from the same property. The count must stay at the 2 switches of the first
    // dialog.
    CChangeMonitorProp cancelled;
    cancelled.SetMatrixManager(&manager);
    cancelled.SetProp(prop);
    cancelled.OnInitDialog();
    cancelled.show();
    Find<QPushButton>(cancelled, 1436)->click();
    EXPECT_EQ(driver.Switches().size(), 2u) << "Cancel switches nothing more";
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}
