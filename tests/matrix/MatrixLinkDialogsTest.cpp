// The dialogs that tie matrix switchers to the processor and to the screens: the cascade
// dialog's bindings of processor inputs to matrix outputs, the per-screen matrix outputs of one
// kind, and switching a matrix input onto a screen's output.
#include "app/FixedText.h"
#include "app/Log.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixToContrl.h"
#include "matrix/ScrMatrixLink.h"
#include "sources/ContrlMatrixMapSetDlg.h"
#include "sources/SigalSourceBar2.h"
#include "support/MatrixDriverFake.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// The fixtures use type 1 for DVI and 2 for VGA. inUse goes into bEnable unchanged; inputs can be
// given because the matrix switch dialog lists one row per input.
tagMatrixInfo Matrix(int id, int type, int inUse, int inputs = 16)
{
    tagMatrixInfo m;
    m.nMatrixId = id;
    m.bEnable = inUse;
    m.nMatrixType = type;
    m.nProtocol = 7;
    m.nInputCount = inputs;
    m.nOutputCount = 16;
    return m;
}

void UseMatrices(CMatrixManager& manager, std::initializer_list<tagMatrixInfo> matrices)
{
    // Replaces the whole list, so a test that calls this again drops the fixture's matrices and
    // does not add to them.
    manager.vecFactories.assign(1, tagMatrixFactoryRes());
    for (const tagMatrixInfo& m : matrices)
        manager.vecFactories[0].vecMatrix.push_back(m);
}

void NameMatrix(CMatrixManager& manager, int id, const QString& name)
{
    // operator[] creates the entry when the matrix has no name yet, so the order of naming and
    // listing does not matter.
    SetFixedText(manager.mapMatrixNames[id].szName, name);
}

tagSourceRecord Source(int channel, int type)
{
    tagSourceRecord r;
    // The channel serves as the slot number. The card types used below are 2 for DVI and 9 for the
    // four-picture card.
    r.nSlotId = channel;
    r.nCardType = type;
    r.nValid = 1;
    return r;
}

// The source bar reads its wiring from the manager the dialog edits.
class ManagerContext : public CSourceTreeContext {
public:
    // Keeps a reference and no copy, so bindings made in the dialog show up here at once; the
    // manager has to outlive this object.
    explicit ManagerContext(const CMatrixManager& manager) : m_manager(manager) {}
    bool MatrixWiring(int channel, int mode, int* matrixId, int* output) const override
    {
        int wiring[2] = {0, 0};
        // Without a binding the caller's two values are left as they were, and false is the sign
        // not to read them.
        if (!m_manager.GetWiring(channel, mode, wiring))
            return false;
        *matrixId = wiring[0];
        *output = wiring[1];
        return true;
    }

private:
    const CMatrixManager& m_manager;
};

// The first node below parent (depth first) with that packed id.
QTreeWidgetItem* FindNode(QTreeWidgetItem* parent, uint32_t data)
{
    // A null parent ends the search at once, so the caller need not check for a missing root. A
    // child is tested before its own children, and the first match wins.
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (CSignalSourceTree::ItemData(child) == data)
            return child;
        if (QTreeWidgetItem* found = FindNode(child, data))
            return found;
    }
    return nullptr;
}

// Controller 1 with matrices 1 (DVI, "Hall DVI") and 2 (VGA, "Desk VGA") in use and 3 not; the
// processor's inputs 3 and 5 (DVI cards) and 7 (a four-picture card), 5 in the group "Desk".
class MatrixLinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        manager.SetControllerPaths(folder.Path(), 1);
        manager.Reload();
        manager.SetDriver(&driver);
        // Matrix 3 is DVI like matrix 1 but not in use, so a list that ignored the flag would show
        // it.
        UseMatrices(manager, {Matrix(1, 1, 1), Matrix(2, 2, 1), Matrix(3, 1, 0)});
        NameMatrix(manager, 1, QStringLiteral("Hall DVI"));
        NameMatrix(manager, 2, QStringLiteral("Desk VGA"));
        context.sources[0] = {Source(3, 2), Source(5, 2), Source(7, 9)};
        context.sourceNames = {{3, QStringLiteral("Camera")}, {5, QStringLiteral("Desk PC")}, {7, QStringLiteral("Quad")}};
        // Two pictures of input 7, numbered 1 and 2. The number is the low byte of the tree node's
        // data, so picture 2 is clicked as 0x0702.
        context.cutModes[0][7].vecModes.resize(2);
        context.cutModes[0][7].vecModes[0].id = 1;
        context.cutModes[0][7].vecModes[1].id = 2;
        SetFixedText(context.cutModes[0][7].vecModes[0].name, QStringLiteral("Quarter 1"));
        SetFixedText(context.cutModes[0][7].vecModes[1].name, QStringLiteral("Quarter 2"));
        context.controllerNames[1] = QStringLiteral("Hall A");
        context.groups[1].Name = QStringLiteral("Desk");
        context.groups[1].Channels = {5};
        context.groups[1].Status = 1;
    }

    // The bindings as a fresh manager reads them back from the route file.
    std::map<int, tagMatrixWiring> StoredWiring()
    {
        // Reads the file through another manager, so a binding counts as stored when it is on disk
        // and not merely in the dialog's manager.
        CMatrixManager reader;
        reader.SetControllerPaths(folder.Path(), 1);
        reader.Reload();
        return reader.mapWiring;
    }

    // The order matters: appDir uses the folder, manager keeps the address of driver, and context
    // refers to manager. Destruction in reverse keeps each alive for as long as it is used.
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    testsupport::MatrixDriverFake driver;
    CMatrixManager manager;
    ManagerContext context{manager};
};

class cascadeDlg : public MatrixLinkFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the dialog is built from the matrices, names and inputs it
        // sets up.
        MatrixLinkFixture::SetUp();
        dialog = std::make_unique<CContrlMatrixMapSetDlg>(manager, &context);
        dialog->show();
    }
    void Click(uint32_t data)
    {
        CSigalSourceBar2& bar = *dialog->SourceBar();
        // FindNode looks below the node it is given and so cannot return the root itself, which is
        // why root data is handled apart. Input data is the channel in the high byte and the
        // picture in the low one: 0x0500 is input 5 as a whole.
        QTreeWidgetItem* item = CSignalSourceTree::IsRootData(data) ? bar.RootItem() : FindNode(bar.RootItem(), data);
        ASSERT_NE(item, nullptr) << std::hex << data;
        // Scrolling comes before the label's position is asked for, as a click outside the visible
        // part of the viewport would miss the node.
        bar.scrollToItem(item);
        QTest::mouseClick(bar.viewport(), Qt::LeftButton, Qt::NoModifier, bar.GetLabelRect(item).center());
    }
    // Chooses the matrix entry and the output, then "应用".
    void Apply(int matrixId, int output)
    {
        QComboBox* combo = dialog->MatrixCombo();
        // findData gives -1 for an id that is not offered, and the box then has no entry chosen.
        combo->setCurrentIndex(combo->findData(matrixId));
        dialog->SetChosenOutput(output);
        QTest::mouseClick(static_cast<QPushButton*>(dialog->GetDlgItem(1733)), Qt::LeftButton);
    }
    bool ControlsEnabled() const
    {
        // all and any are equal when the four controls agree. With three enabled and one not, all
        // is false and any is true, so the expectation fails inside the helper and the caller
        // still gets an answer.
        bool all = true;
        bool any = false;
        for (int id : {1424, 1993, 1201, 1733}) {
            const bool enabled = dialog->GetDlgItem(id)->isEnabled();
            all = all && enabled;
            any = any || enabled;
        }
        EXPECT_EQ(all, any) << "the four binding controls go together";
        return all;
    }

    // Built in SetUp and not as a plain member, since the manager has to be filled first. Being
    // declared in the derived class, it is destroyed before the manager it edits.
    std::unique_ptr<CContrlMatrixMapSetDlg> dialog;
};

// Needs no manager or folder: this dialog gets all its data through SetParams.
class scrMatrixLinkDlg : public ::testing::Test {};
class matrixToContrlDlg : public MatrixLinkFixture {};

}  // namespace

// ---- The cascade dialog ---------------------------------------------------------------------

TEST_F(cascadeDlg, TheMatrixListOffersTheMatricesInUseAfterDontConnect)
{
    QComboBox* combo = dialog->MatrixCombo();
    // An ASSERT, because the loop below uses the box's count to index the three expected entries.
    ASSERT_EQ(combo->count(), 3);
    // The entry's data is the matrix id, with 0 standing for no matrix; matrix 3 is absent as it
    // is not in use.
    const std::vector<std::pair<QString, int>> expected = {
        {QStringLiteral("Don't Connect Matrix"), 0}, {QStringLiteral("Hall DVI"), 1}, {QStringLiteral("Desk VGA"), 2}};
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_EQ(std::make_pair(combo->itemText(i), combo->itemData(i).toInt()), expected[i]);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(ControlsEnabled()) << "nothing is picked yet";
    const QWidget* bar = dialog->GetDlgItem(CContrlMatrixMapSetDlg::kSourceBarId);
    ASSERT_EQ(bar, dialog->SourceBar());
    EXPECT_EQ(bar->geometry(), QRect(4, 4, 260, dialog->height() - 40));
}

// Input 3 holds matrix 2's output 7: binding input 5 there stores nothing and names both
// inputs, by which of the two are pictures of their inputs.
TEST_F(cascadeDlg, AMatrixOutputTakenByAnotherInputIsRefusedWithBothNames)
{
    struct Case {
        // ownSub is the picture of input 5 being bound and otherSub the picture of input 3 that
        // holds the output. 0 means the input itself; other values appear in the message as 模式 and
        // the number.
        int ownSub;
        int otherSub;
        const char* text;
    };
    // The texts are compared exactly. When neither side is a picture, the message has a space
    // before 矩阵 that the other three lack.
    const Case cases[] = {
        {0, 0, "[Desk PC]和[Camera]邦定了相同的 矩阵输出端口 "},
        {2, 1, "[Desk PC-模式2]和[Camera-模式1]邦定了相同的矩阵输出端口 "},
        {0, 3, "[Desk PC]和[Camera-模式3]邦定了相同的矩阵输出端口 "},
        {4, 0, "[Desk PC-模式4]和[Camera]邦定了相同的矩阵输出端口 "},
    };
    for (const Case& c : cases) {
        // Removes the binding of the case before, which would otherwise still hold output 7 and
        // change both the names and the stored count.
        manager.ClearWiring();
        manager.SetWiring(3, c.otherSub, 2, 7);
        testsupport::PromptRecorder prompts;
        // The input is selected by a call here and not by a click in the tree, so the controls are
        // enabled by hand; a disabled button would ignore the mouse click in Apply.
        dialog->EnableBindingControls(1);
        dialog->SelectControllerInput(5, c.ownSub, 0, 0);
        Apply(2, 7);
        EXPECT_EQ(prompts.Texts(), QStringList{QString::fromUtf8(c.text)}) << c.ownSub << " " << c.otherSub;
        int wiring[2] = {0, 0};
        // The refused binding must be missing from memory too, not just from the file.
        EXPECT_EQ(manager.GetWiring(5, c.ownSub, wiring), 0);
        EXPECT_EQ(StoredWiring().size(), 1u) << "only input 3's binding is stored";
    }

    testsupport::PromptRecorder prompts;
    // The last case left picture 4 of input 5 selected, so a free output is bound under that key
    // and no message appears.
    Apply(2, 8);
    EXPECT_TRUE(prompts.Texts().isEmpty());
    const auto stored = StoredWiring();
    ASSERT_EQ(stored.count(CMatrixManager::WiringKey(5, 4)), 1u);
    EXPECT_EQ(std::make_pair(stored.at(CMatrixManager::WiringKey(5, 4)).nMatrixId,
                             stored.at(CMatrixManager::WiringKey(5, 4)).nMatrixOutput),
              std::make_pair(2, 8));
}

// A click on a bound input shows its matrix and output; "Don't Connect Matrix" with "应用"
// unbinds it in the route file; "应用" without a matrix entry does nothing; button 3 clears
// every binding.
TEST_F(cascadeDlg, UnbindingAndResetReachTheRouteFile)
{
    // Two inputs are bound, so that unbinding one can be seen to leave the other alone.
    manager.SetWiring(5, 0, 2, 7);
    manager.SetWiring(3, 0, 1, 2);
    Click(0x0500);
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(dialog->MatrixCombo()->currentData().toInt(), 2);
    EXPECT_EQ(dialog->ChosenOutput(), 7);
    EXPECT_EQ(static_cast<QLineEdit*>(dialog->GetDlgItem(1993))->text(), QStringLiteral("7"));

    dialog->MatrixCombo()->setCurrentIndex(-1);
    QTest::mouseClick(static_cast<QPushButton*>(dialog->GetDlgItem(1733)), Qt::LeftButton);
    // Both bindings are still there, so a missing choice is not taken for "Don't Connect Matrix",
    // whose data is 0.
    EXPECT_EQ(StoredWiring().size(), 2u) << "no matrix entry: nothing happens";

    Apply(0, 7);
    EXPECT_EQ(StoredWiring().count(CMatrixManager::WiringKey(5, 0)), 0u);
    EXPECT_EQ(StoredWiring().count(CMatrixManager::WiringKey(3, 0)), 1u);

    // Clicking the node again makes the dialog read the binding anew, so this shows the state
    // after the removal and not what Apply had set in the box.
    Click(0x0500);
    EXPECT_EQ(dialog->MatrixCombo()->currentData().toInt(), 0) << "unbound: Don't Connect Matrix";

    // Adds the binding of a picture, so that the reset has to remove more than those of whole
    // inputs.
    manager.SetWiring(7, 2, 1, 9);
    QTest::mouseClick(static_cast<QPushButton*>(dialog->GetDlgItem(3)), Qt::LeftButton);
    // Memory and file are checked apart, since clearing one does not show that the other was
    // cleared.
    EXPECT_TRUE(manager.mapWiring.empty());
    EXPECT_TRUE(StoredWiring().empty());
}

// The binding controls follow the pick: a four-picture input binds only its pictures, and the
// root and a group are no input.
TEST_F(cascadeDlg, TheBindingControlsFollowThePick)
{
    // Input 7 as a whole has a binding here, yet clicking it must not show it: the box stays
    // without an entry.
    manager.SetWiring(7, 0, 1, 3);
    manager.SetWiring(7, 2, 1, 4);
    Click(0x0700);
    EXPECT_FALSE(ControlsEnabled()) << "a four-picture input without a picture";
    EXPECT_EQ(dialog->MatrixCombo()->currentIndex(), -1);

    Click(0x0702);
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_EQ(std::make_tuple(dialog->GetInput(), dialog->GetSubInput(), dialog->MatrixCombo()->currentData().toInt(),
                              dialog->ChosenOutput()),
              std::make_tuple(7, 2, 1, 4));

    // Group 1 is "Desk" from the fixture. It follows a valid pick, so the controls have to be
    // switched off again and not just stay off.
    Click(CSignalSourceTree::kGroupBase + 1);
    EXPECT_FALSE(ControlsEnabled()) << "a group node";
    Click(0x0300);
    EXPECT_TRUE(ControlsEnabled()) << "an ordinary input";
    // Input 3 has no binding, and the box says so with entry 0; the earlier choice of matrix 1
    // must not linger.
    EXPECT_EQ(dialog->MatrixCombo()->currentData().toInt(), 0);
    Click(CSignalSourceTree::kRootBase + 1);
    EXPECT_FALSE(ControlsEnabled()) << "the root";
}

// The dialog as the operator sees it, written to <build>/cascade-dialog.png.
TEST_F(cascadeDlg, PictureForALookByEye)
{
    manager.SetWiring(5, 0, 2, 7);
    // Opens all branches so that groups and pictures are in the image. The test has no
    // expectations beyond the click; its result is the file.
    dialog->SourceBar()->expandAll();
    Click(0x0500);
    testsupport::WriteWindowPicture(*dialog, QStringLiteral("cascade-dialog.png"));
}

// ---- The screen-matrix link -----------------------------------------------------------------

namespace {

tagScreenColorEntry Link(int screen, int composite, int dvi, int rgb, int vga)
{
    tagScreenColorEntry e;
    e.nScreen = screen;
    // Fields 1 to 4 hold the outputs of the four kinds. Fields 0 and 5 get fixed values, 9 and 1,
    // so that a test can tell whether the dialog wrote outside the kinds' fields.
    e.nValues[0] = 9;
    e.nValues[1] = composite;
    e.nValues[2] = dvi;
    e.nValues[3] = rgb;
    e.nValues[4] = vga;
    e.nValues[5] = 1;
    return e;
}

tagPanelConfig Panel(int cols, int rows)
{
    // Columns times rows is the number of screens, and so the number of rows the dialog shows.
    tagPanelConfig p;
    p.nCols = cols;
    p.nRows = rows;
    return p;
}

QStringList Column(const QTableWidget& list, int column)
{
    QStringList texts;
    // Takes every row, so comparing the result with a list also checks how many rows there are.
    for (int row = 0; row < list.rowCount(); ++row)
        texts << list.item(row, column)->text();
    return texts;
}

}  // namespace

// A panel of 3 x 2 gives six rows; each kind reads its own field, and only an output above 0
// is shown (screen 6 has no record).
TEST_F(scrMatrixLinkDlg, OneRowPerScreenShowingTheKindsOutput)
{
    // The tens digit is the kind and the units digit the screen, so 24 is the DVI output of screen
    // 4 and a value read from the wrong field stands out. The 0 and -1 entries are the ones to be
    // shown as blank.
    const std::vector<tagScreenColorEntry> links = {Link(1, 11, 21, 31, 41), Link(2, 0, 22, -1, 42),
                                                    Link(3, 13, -1, 33, 43), Link(4, 14, 24, 34, 0),
                                                    Link(5, -1, 25, 35, 45)};
    struct Case {
        int kind;
        QStringList outputs;
    };
    const Case cases[] = {
        {kMatrixKindComposite, {"11", "", "13", "14", "", ""}},
        {kMatrixKindDvi, {"21", "22", "", "24", "25", ""}},
        {kMatrixKindRgb, {"31", "", "33", "34", "35", ""}},
        {kMatrixKindVga, {"41", "42", "43", "", "45", ""}},
    };
    for (const Case& c : cases) {
        CScrMatrixLink dialog;
        dialog.SetParams(Panel(3, 2), links, c.kind, 7);
        const QTableWidget& list = *dialog.PropList();
        EXPECT_EQ(Column(list, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
        EXPECT_EQ(Column(list, 1), c.outputs) << c.kind;
        EXPECT_EQ(list.horizontalHeaderItem(0)->text(), QStringLiteral("屏幕ID"));
        EXPECT_EQ(list.horizontalHeaderItem(1)->text(), QStringLiteral("输出通道"));
    }
}

// OK: a cleared row stores -1 and a typed 12 lands in the kind's field, the others untouched; a
// row without a record changes nothing. Cancel changes nothing.
TEST_F(scrMatrixLinkDlg, OkWritesEachRowIntoTheKindsField)
{
    const std::vector<tagScreenColorEntry> links = {Link(1, 11, 21, 31, 41), Link(2, 12, 22, 32, 42),
                                                    Link(3, 13, 23, 33, 43)};
    // Cancel and OK run over the same edits, so any difference in the result comes from how the
    // dialog was closed.
    for (const bool ok : {false, true}) {
        CScrMatrixLink dialog;
        // Four screens but three records, so the last row has nothing to be stored in.
        dialog.SetParams(Panel(2, 2), links, kMatrixKindRgb, 7);
        QTableWidget& list = *dialog.PropList();
        // Rows count from 0 and screens from 1: these edits concern screens 1, 2 and 4, and screen
        // 3 is left alone.
        list.item(0, 1)->setText(QString());
        list.item(1, 1)->setText(QStringLiteral("12"));
        list.item(3, 1)->setText(QStringLiteral("5"));
        ok ? dialog.accept() : dialog.reject();
        const std::vector<tagScreenColorEntry>& out = dialog.GetLinks();
        // Still three records: the 5 typed for screen 4 does not create one.
        ASSERT_EQ(out.size(), 3u);
        const std::vector<int> rgb = {out[0].nValues[3], out[1].nValues[3], out[2].nValues[3]};
        // After OK the cleared cell gives -1, the typed one 12, and the untouched third row keeps
        // 33.
        EXPECT_EQ(rgb, ok ? (std::vector<int>{-1, 12, 33}) : (std::vector<int>{31, 32, 33})) << ok;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(std::make_tuple(out[i].nScreen, out[i].nValues[0], out[i].nValues[1], out[i].nValues[2],
                                      out[i].nValues[4], out[i].nValues[5]),
                      std::make_tuple(links[i].nScreen, 9, links[i].nValues[1], links[i].nValues[2],
                                      links[i].nValues[4], 1));
        }
        EXPECT_EQ(dialog.GetKind(), kMatrixKindRgb);
        EXPECT_EQ(dialog.GetInputCode(), 7);
    }
}

// What the operator types into a cell: whole numbers from -1 to 1024 only, an empty box allowed.
TEST_F(scrMatrixLinkDlg, ACellTakesOnlyWholeNumbersWithinTheOutputs)
{
    struct Case {
        int row;  // 0: an output (a spin), 1: empty (a box)
        const char* typed;
        const char* kept;
    };
    // A key that would take the number past 1024 is refused while typing: of 2000 the first three
    // digits stay, as 200 fits and 2000 does not. A letter is dropped in the same way, and -1 is
    // the lowest value taken.
    const Case cases[] = {
        {1, "12", "12"}, {1, "x7", "7"}, {1, "2000", "200"}, {1, "-1", "-1"},
        {0, "1024", "1024"}, {0, "5000", "500"}, {0, "-1", "-1"},
    };
    for (const Case& c : cases) {
        CScrMatrixLink dialog;
        // Screen 1 has DVI output 21, so its cell opens a spin box; screen 2 has 0, which is shown
        // empty and opens a text box.
        dialog.SetParams(Panel(2, 1), {Link(1, 0, 21, 0, 0), Link(2, 0, 0, 0, 0)}, kMatrixKindDvi, 2);
        dialog.show();
        QTableWidget& list = *dialog.PropList();
        QTableWidgetItem* cell = list.item(c.row, 1);
        list.editItem(cell);
        QWidget* editor = list.indexWidget(list.model()->index(c.row, 1));
        ASSERT_NE(editor, nullptr);
        // Selecting the old text first makes the keys replace it; otherwise the digits would be
        // added to the 21 already there.
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->selectAll();
        else if (auto* box = qobject_cast<QLineEdit*>(editor))
            box->selectAll();
        else
            FAIL() << "no number editor";
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        // Return ends the editing and hands the value to the cell.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view takes the value in a queued call
        EXPECT_EQ(cell->text(), QString::fromLatin1(c.kept)) << c.row << " " << c.typed;
    }
}

// ---- The matrix switch of a screen ----------------------------------------------------------

// The list offers the inputs of the first matrix in use of the kind, with their names; the kind
// box changes it; without such a matrix the list is empty and the buttons switch nothing.
TEST_F(matrixToContrlDlg, TheListOffersTheFirstMatrixInUseOfTheKind)
{
    // Matrix 2 is the first DVI one but not in use, so 3 is expected, and 4 comes too late. The
    // input counts 4, 8, 3, 5 and 2 all differ, so the number of rows tells which matrix is
    // listed.
    UseMatrices(manager, {Matrix(1, 2, 1, 4), Matrix(2, 1, 0, 8), Matrix(3, 1, 1, 3), Matrix(4, 1, 1, 5),
                          Matrix(5, 3, 1, 2)});
    // Input 3 is left without a name, so that its row shows the default text 输入通道3.
    manager.mapMatrixNames[3].mapChannelNames[1].SetAll(QStringLiteral("Gate"));
    manager.mapMatrixNames[3].mapChannelNames[2].SetAll(QStringLiteral("Lobby"));
    auto rows = [](const CMatrixToContrl& d) {
        std::vector<std::tuple<QString, QString, int>> out;
        for (int i = 0; i < d.List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = d.List()->topLevelItem(i);
            out.emplace_back(row->text(0), row->text(1), row->data(0, Qt::UserRole).toInt());
        }
        return out;
    };

    // Without SetParams the dialog starts with kind 3, which is matrix 5 with its two inputs.
    CMatrixToContrl unset(manager);
    EXPECT_EQ(unset.GetKind(), 3);
    EXPECT_EQ(unset.GetMatrixId(), 5);
    EXPECT_EQ(unset.List()->topLevelItemCount(), 2);
    EXPECT_FALSE(static_cast<QLineEdit*>(unset.GetDlgItem(1200))->isReadOnly()) << "the operator gives the output";

    CMatrixToContrl dialog(manager);
    dialog.SetParams(1, 7);
    EXPECT_EQ(dialog.KindCombo()->currentData().toInt(), 1);
    EXPECT_EQ(dialog.GetMatrixId(), 3) << "matrix 2 is not in use";
    EXPECT_EQ(rows(dialog), (std::vector<std::tuple<QString, QString, int>>{
                                {"1", "Gate", 1}, {"2", "Lobby", 2}, {"3", "输入通道3", 3}}));
    EXPECT_EQ(dialog.ChosenOutput(), 7);
    // The output came with SetParams, so the operator may not change it, unlike in the dialog
    // above.
    EXPECT_TRUE(static_cast<QLineEdit*>(dialog.GetDlgItem(1200))->isReadOnly());
    EXPECT_EQ(dialog.List()->headerItem()->text(0), QStringLiteral("序号"));
    EXPECT_EQ(dialog.List()->headerItem()->text(1), QStringLiteral("输入通道"));

    dialog.KindCombo()->setCurrentIndex(dialog.KindCombo()->findData(2));
    EXPECT_EQ(std::make_pair(dialog.GetKind(), dialog.GetMatrixId()), std::make_pair(2, 1));
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 4);
    // Row 3 is input 4. The output is still 7 from SetParams, so the switch expected is matrix 1,
    // input 4, output 7.
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(3));
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(1733)), Qt::LeftButton);
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{1, 4, 7}}));
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "应用 does not close";

    driver.Forget();
    // No matrix has kind 4, so the id falls back to 0 and the list of the previous kind has to be
    // emptied.
    dialog.KindCombo()->setCurrentIndex(dialog.KindCombo()->findData(4));
    EXPECT_EQ(dialog.GetMatrixId(), 0);
    EXPECT_EQ(dialog.List()->topLevelItemCount(), 0);
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(1733)), Qt::LeftButton);
    EXPECT_TRUE(driver.Calls().empty());
}

// "确定" with kind 1, input 3 and output 7 switches the first DVI matrix: the simulated
// switcher shows input 3 on output 7 and the dialog closes.
TEST_F(matrixToContrlDlg, OkSwitchesTheSimulatedMatrix)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario(QStringLiteral("matrix-switching.json"))));
    DeviceExSetDevPath(1);
    // A VGA matrix comes first in the list, so the dialog has to pass over it and pick matrix 2 by
    // its kind.
    ASSERT_EQ(MATRIX_Modify(Matrix(1, 2, 1)), 1);
    tagMatrixInfo dvi = Matrix(2, 1, 1);
    // The simulator is asked by address, so Crosspoint(1, 7) below means this matrix, whose id is
    // 2.
    dvi.nAddress = 1;
    dvi.nLinkType = 2;
    SetFixedText(dvi.szIP, QStringLiteral("127.0.0.1"));
    dvi.nTcpPort = sim.TcpPort(QStringLiteral("matrixSwitcher"));
    ASSERT_EQ(MATRIX_Modify(dvi), 1);
    // The real driver replaces the fake, and Reload takes over the two records stored above in
    // place of the fixture's matrices.
    manager.SetDriver(nullptr);
    manager.Reload();

    CMatrixToContrl dialog(manager);
    dialog.SetParams(1, 7);
    dialog.show();
    // Stops here if the wrong matrix was picked, as the click would then switch something other
    // than the simulated one.
    ASSERT_EQ(dialog.GetMatrixId(), 2);
    // The third row is input 3.
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(2));
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(1)), Qt::LeftButton);
    // Read without waiting: the switch has to be complete by the time the click on OK returns.
    EXPECT_EQ(sim.Crosspoint(1, 7), 3);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}
