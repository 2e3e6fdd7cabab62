/*
 * Edits one binding at a time around the input last picked in the source bar. A pick arrives in
 * SelectControllerInput, which keeps the input, its sub-input and the present binding in members
 * and shows them in the matrix list and the output spin. OnApply reads list and spin back, asks
 * the manager whether another input holds that output, and only then changes the wiring. The
 * bindings themselves live in the manager; the members mirror just the picked one.
 */
#include "sources/ContrlMatrixMapSetDlg.h"

#include "app/ControlId.h"
#include "app/FixedText.h"
#include "app/Prompt.h"
#include "matrix/MatrixManager.h"
#include "sources/SigalSourceBar2.h"
#include "sources/SourceTreeContext.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_ContrlMatrixMapSetDlg.h"

namespace {

// A four-picture input: only its pictures (sub-inputs) are fed by matrix outputs.
constexpr int kQuadSourceType = 9;
constexpr int kBarLeft = 4;
constexpr int kBarTop = 4;
constexpr int kBarWidth = 260;
// Taken off the dialog's height: with the top offset of 4 the bar ends 36 pixels above the
// dialog's lower edge.
constexpr int kBarHeightLess = 40;

}  // namespace

CContrlMatrixMapSetDlg::CContrlMatrixMapSetDlg(CMatrixManager& manager, ISourceTreeContext* context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CContrlMatrixMapSetDlg>()), m_manager(manager)
{
    ui->setupUi(this);
    ui->spinOutput->SetBuddy(ui->editOutput);
    // This range is the only bound on the output number; OnApply passes on what the spin holds
    // without a check of its own.
    ui->spinOutput->SetRange32(1, kMaxOutput);
    ui->spinOutput->SetPos32(1);

    m_pSourceBar = new CSigalSourceBar2();
    m_pSourceBar->SetContext(context);
    m_pSourceBar->CreateTree(this, kSourceBarId);
    m_pSourceBar->setGeometry(kBarLeft, kBarTop, kBarWidth, height() - kBarHeightLess);
    m_pSourceBar->FillTreeInputs();
    // Handed over after the tree is filled, so the filling itself is not reported to the dialog as
    // a pick.
    m_pSourceBar->SetDialog(this);

    FillMatrixCombo();
    // Nothing is picked yet: there is no input to bind.
    EnableBindingControls(0);

    connect(ui->buttonApply, &QPushButton::clicked, this, &CContrlMatrixMapSetDlg::OnApply);
    connect(ui->buttonReset, &QPushButton::clicked, this, &CContrlMatrixMapSetDlg::OnReset);
    connect(ui->buttonExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Members such as ui go after this body, and child widgets later still in the QWidget destructor;
// a bar that still knew the dialog could call into parts already gone.
CContrlMatrixMapSetDlg::~CContrlMatrixMapSetDlg()
{
    // The bar tells no dialog of what happens while it goes.
    m_pSourceBar->SetDialog(nullptr);
}

QComboBox* CContrlMatrixMapSetDlg::MatrixCombo() const
{
    return ui->comboMatrix;
}

QWidget* CContrlMatrixMapSetDlg::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

int CContrlMatrixMapSetDlg::ChosenOutput() const
{
    return ui->spinOutput->GetPos32();
}

void CContrlMatrixMapSetDlg::SetChosenOutput(int output)
{
    ui->spinOutput->SetPos32(output);
}

// Each entry carries its matrix id as item data, so rows need not follow ids or manager indexes: a
// matrix whose record can't be read is left out. Id 0 marks the entry that unbinds.
void CContrlMatrixMapSetDlg::FillMatrixCombo()
{
    ui->comboMatrix->clear();
    ui->comboMatrix->addItem(QStringLiteral("Don't Connect Matrix"), 0);
    const int count = m_manager.GetMatrixCount();
    for (int i = 0; i < count; ++i) {
        tagMatrixInfo info;
        tagMatrixKindInfo names;
        if (!m_manager.GetMatrixAt(i, &info, &names))
            continue;
        ui->comboMatrix->addItem(FixedText(names.szName), info.nMatrixId);
    }
    // Qt selects the first item added to an empty combo box; without this "Don't Connect Matrix"
    // would look chosen before any pick.
    ui->comboMatrix->setCurrentIndex(-1);
}

void CContrlMatrixMapSetDlg::EnableBindingControls(int bEnable)
{
    m_bBindingEnabled = bEnable ? 1 : 0;
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui->comboMatrix, ui->editOutput, ui->spinOutput, ui->buttonApply})
        control->setEnabled(m_bBindingEnabled != 0);
}

// The card type comes from the first record of list 0 whose slot id matches; without a list or a
// match it stays 0 and the input counts as an ordinary one. Example: type 9 with sub-input 0 turns
// the controls off and blanks the list, while sub-input 2 bound to matrix 3, output 5 turns them
// on and shows that pair.
void CContrlMatrixMapSetDlg::SelectControllerInput(int input, int subInput, int matrixId, int output)
{
    m_nSourceType = 0;
    if (const std::vector<tagSourceRecord>* sources = m_pSourceBar->Context().SourceList(0)) {
        for (const tagSourceRecord& record : *sources) {
            if (record.nSlotId == input) {
                m_nSourceType = record.nCardType;
                break;
            }
        }
    }
    // Stored before the early returns, so that a pick of input 0 also reaches OnApply, which then
    // does nothing.
    m_nInput = input;
    m_nSubInput = subInput;
    m_nMatrixId = matrixId;
    m_nOutput = output;
    if (input == 0) {
        ui->spinOutput->SetPos32(1);
        ui->comboMatrix->setCurrentIndex(-1);
        return;
    }
    ui->buttonApply->setEnabled(true);
    if (m_nSourceType == kQuadSourceType) {
        // The four-picture input as a whole is fed by no matrix output; its pictures are.
        EnableBindingControls(subInput != 0);
        if (subInput == 0) {
            ui->comboMatrix->setCurrentIndex(-1);
            return;
        }
    }
    // An unbound input has matrix id 0 and so lands on "Don't Connect Matrix"; an id that is not
    // in the list gives -1 and leaves the list blank.
    ui->comboMatrix->setCurrentIndex(ui->comboMatrix->findData(matrixId));
    ui->spinOutput->SetPos32(output);
}

void CContrlMatrixMapSetDlg::OnApply()
{
    const int entry = ui->comboMatrix->currentIndex();
    // Input 0 is no processor input: nothing is bound to it.
    if (entry < 0 || m_nInput <= 0)
        return;
    const int matrixId = ui->comboMatrix->itemData(entry).toInt();
    if (matrixId == 0) {
        m_manager.RemoveWiring(m_nInput, m_nSubInput);
        m_nMatrixId = m_nOutput = 0;
        return;
    }
    const int output = ChosenOutput();
    int otherInput = 0;
    int otherSub = 0;
    // Checked before anything is written: a refusal leaves the wiring and the members as they
    // were. The call also fills in the input and sub-input that the prompt names.
    if (m_manager.FindOtherWiring(m_nInput, m_nSubInput, matrixId, output, &otherInput, &otherSub)) {
        ShowPrompt(DuplicateText(otherInput, otherSub));
        return;
    }
    m_manager.SetWiring(m_nInput, m_nSubInput, matrixId, output);
    m_nMatrixId = matrixId;
    m_nOutput = output;
}

void CContrlMatrixMapSetDlg::OnReset()
{
    m_manager.ClearWiring();
}

QString CContrlMatrixMapSetDlg::SourceName(int input) const
{
    const ISourceTreeContext& context = m_pSourceBar->Context();
    QString name;
    context.SourceName(context.ControllerIndex(), context.LanguageIndex(), input, &name);
    return name;
}

// Sub-input 0 means the whole input and is left out of the text, hence four patterns. Example:
// input 3 as a whole against input 7, sub-input 2, takes the third one, with a mode number for the
// second name only.
QString CContrlMatrixMapSetDlg::DuplicateText(int otherInput, int otherSub) const
{
    // One pass over the pattern: a name holding "%1" stays as it is.
    const QString own = SourceName(m_nInput);
    const QString other = SourceName(otherInput);
    // Turned into text first because the one-pass form of arg() takes strings only.
    const QString ownSub = QString::number(m_nSubInput);
    const QString otherSubText = QString::number(otherSub);
    if (m_nSubInput == 0 && otherSub == 0)
        return tr("[%1]和[%2]邦定了相同的 矩阵输出端口 ").arg(own, other);
    if (m_nSubInput != 0 && otherSub != 0)
        return tr("[%1-模式%2]和[%3-模式%4]邦定了相同的矩阵输出端口 ").arg(own, ownSub, other, otherSubText);
    if (m_nSubInput == 0)
        return tr("[%1]和[%2-模式%3]邦定了相同的矩阵输出端口 ").arg(own, other, otherSubText);
    return tr("[%1-模式%2]和[%3]邦定了相同的矩阵输出端口 ").arg(own, ownSub, other);
}
