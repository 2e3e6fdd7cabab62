/*
 * Copies a cut mode into the dialog's edits on the first show and reads it back on OK. SetMode and
 * DisallowSave have to be called before that show, since OnInitDialog runs only once. OK stores
 * through m_fnTake and closes the dialog only when no refusal comes back.
 */
#include "sources/OpenWinMode.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Prompt.h"

#include "ui_OpenWinMode.h"

namespace {

// Modes 0..4 are the fixed ones: whole picture and the quarters.
constexpr int kLastFixedMode = 4;

}  // namespace

COpenWinMode::COpenWinMode(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::COpenWinMode>())
{
    ui->setupUi(this);
    connect(ui->id1, &QPushButton::clicked, this, &COpenWinMode::OnOK);
    connect(ui->id2, &QPushButton::clicked, this, &COpenWinMode::reject);
    ApplyDialogTemplate(this);
}

COpenWinMode::~COpenWinMode() = default;

QWidget* COpenWinMode::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void COpenWinMode::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void COpenWinMode::OnInitDialog()
{
    ui->id1282->setText(QString::asprintf("%d", m_mode.nX));
    ui->id1284->setText(QString::asprintf("%d", m_mode.nY));
    ui->id1283->setText(QString::asprintf("%d", m_mode.nWidth));
    ui->id1285->setText(QString::asprintf("%d", m_mode.nHeight));
    ui->id1287->setText(m_strName);
    QWidget* const coordinates[] = {ui->id1282, ui->id1284, ui->id1283, ui->id1285};
    // Ids 0 to 4 lock the four coordinates but leave the name open to editing. Id 5 is the first
    // whose rectangle can be changed.
    if (m_mode.nId <= kLastFixedMode)
        for (QWidget* w : coordinates)
            w->setEnabled(false);
    if (m_bAllowed)
        return;
    for (QWidget* w : coordinates)
        w->setEnabled(false);
    ui->id1287->setEnabled(false);
    ui->id1->setEnabled(false);
    switch (GetLanguageIndex()) {
    case 0: setWindowTitle(QStringLiteral("超过最大预案值")); break;
    case 1: setWindowTitle(QStringLiteral("超過最大預案值")); break;
    case 2: setWindowTitle(QStringLiteral("Value exceeds the  mode maximum")); break;
    default: break;
    }
}

void COpenWinMode::OnOK()
{
    // The members take the typed values before m_fnTake runs, because it gets no arguments and has
    // to read them through GetMode and GetName. After a refusal they keep the refused values, even
    // if the dialog is then cancelled.
    m_mode.nX = DecimalTextToInt(ui->id1282->text());
    m_mode.nY = DecimalTextToInt(ui->id1284->text());
    m_mode.nWidth = DecimalTextToInt(ui->id1283->text());
    m_mode.nHeight = DecimalTextToInt(ui->id1285->text());
    m_strName = ui->id1287->text();
    if (m_fnTake) {
        const QString why = m_fnTake();
        if (!why.isEmpty()) {
            ShowPrompt(why);
            return;
        }
    }
    accept();
}
