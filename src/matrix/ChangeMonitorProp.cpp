/*
 * Edits a working copy of a monitor's record and switches its matrix route. Edit copies the record
 * in, DoModal fills the controls from it and runs the dialog, and Apply reads the controls back
 * and calls the matrix manager. The caller's record is written only after the dialog was accepted.
 */
#include "matrix/ChangeMonitorProp.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/FixedText.h"
#include "matrix/MatrixManager.h"

#include "ui_ChangeMonitorProp.h"

namespace {

constexpr int kLabelChars = 31;
constexpr int kDescriptionChars = 259;

}  // namespace

CChangeMonitorProp::CChangeMonitorProp(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CChangeMonitorProp>()), m_pManager(&CMatrixManager::GetInstance())
{
    m_ui->setupUi(this);
    m_ui->id1201->SetBuddy(m_ui->id1425);
    m_ui->id1202->SetBuddy(m_ui->id1427);
    connect(m_ui->id1437, &QPushButton::clicked, this, [this] { Apply(false); });
    connect(m_ui->id1438, &QPushButton::clicked, this, [this] { Apply(true); });
    connect(m_ui->id1436, &QPushButton::clicked, this, &CChangeMonitorProp::reject);
    ApplyDialogTemplate(this);
}

CChangeMonitorProp::~CChangeMonitorProp() = default;

bool CChangeMonitorProp::Edit(tagMonitorProp* prop, QWidget* parent)
{
    CChangeMonitorProp dialog(parent);
    dialog.SetProp(*prop);
    // On cancel *prop keeps its old values, even if a route was switched meanwhile.
    if (dialog.DoModal() != IDOK)
        return false;
    dialog.GetProp(prop);
    return true;
}

int CChangeMonitorProp::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CChangeMonitorProp::OnInitDialog()
{
    m_ui->id1423->setText(m_prop.Label());
    m_ui->id1426->setPlainText(m_prop.Description());
    m_ui->id1425->setText(QString::number(m_prop.nInput));
    m_ui->id1427->setText(QString::number(m_prop.nOutput));
    m_ui->id1424->clear();
    for (int i = 0; i < m_pManager->GetMatrixCount(); ++i) {
        tagMatrixInfo info;
        tagMatrixKindInfo kind;
        // The matrix id travels as item data because skipped matrices make the row differ from the
        // manager's index.
        if (m_pManager->GetMatrixAt(i, &info, &kind))
            m_ui->id1424->addItem(FixedText(kind.szName), info.nMatrixId);
    }
    tagMatrixInfo info;
    tagMatrixKindInfo kind;
    // The spin ranges come from the record's matrix as the dialog opens; if it is not found they
    // are not set here.
    if (m_pManager->FindMatrixByKind(m_prop.nMatrix, &info, &kind)) {
        m_ui->id1201->SetRangeAndDelta(1, info.nInputCount, 1);
        m_ui->id1202->SetRangeAndDelta(1, info.nOutputCount, 1);
    }
    // An id missing from the list makes findData return -1, which leaves no row selected.
    m_ui->id1424->setCurrentIndex(m_ui->id1424->findData(m_prop.nMatrix));
}

void CChangeMonitorProp::Apply(bool keepOpen)
{
    m_prop.SetLabel(CutWholeCharacters(m_ui->id1423->text(), kLabelChars));
    m_prop.SetDescription(CutWholeCharacters(m_ui->id1426->toPlainText(), kDescriptionChars));
    // Text that is not a number becomes 0.
    m_prop.nInput = m_ui->id1425->text().trimmed().toInt();
    m_prop.nOutput = m_ui->id1427->text().trimmed().toInt();
    // No matrix chosen: none of the manager's ids, so nothing is switched.
    const int index = m_ui->id1424->currentIndex();
    m_prop.nMatrix = index < 0 ? -1 : m_ui->id1424->itemData(index).toInt();
    m_pManager->SwitchChannel(m_prop.nMatrix, m_prop.nInput, m_prop.nOutput);
    if (!keepOpen)
        accept();
}
