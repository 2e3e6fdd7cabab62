/*
 * Shows the synchronisation value of one group as two sets of radio buttons and sends the chosen
 * pair back to the processor. exec() clears both sets, reads the value and splits it into card
 * kind and mode; OnApply joins the two again through ValueOf. Toggling a radio runs UpdateApply,
 * so the apply button follows the choice.
 */
#include "matrix/ScreenSynMode.h"

#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "devices/contrl/Contrl.h"

#include "ui_ScreenSynMode.h"

#include <QButtonGroup>

CScreenSynMode::CScreenSynMode(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CScreenSynMode>()),
      m_pCards(new QButtonGroup(this)),
      m_pModes(new QButtonGroup(this))
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    // The button ids are the very numbers ValueOf takes, so checkedId() serves directly as card
    // kind or mode, with -1 for none checked.
    m_pCards->addButton(m_ui->id2039, 0);
    m_pCards->addButton(m_ui->id2040, 1);
    m_pModes->addButton(m_ui->id2033, 0);
    m_pModes->addButton(m_ui->id2034, 1);
    m_pModes->addButton(m_ui->id2035, 2);
    connect(m_pCards, &QButtonGroup::idToggled, this, &CScreenSynMode::UpdateApply);
    connect(m_pModes, &QButtonGroup::idToggled, this, &CScreenSynMode::UpdateApply);
    connect(m_ui->id1, &QPushButton::clicked, this, &CScreenSynMode::OnApply);
    connect(m_ui->id2, &QPushButton::clicked, this, &CScreenSynMode::reject);
    UpdateApply();
}

CScreenSynMode::~CScreenSynMode() = default;

void CScreenSynMode::OnInitDialog()
{
    // Cleared before the read, so a refused read cannot leave the radios of an earlier run
    // standing.
    SetChoice(-1, -1);
    int value = 0;
    if (!HT_GetScreenSynModeType(g_lDeviceHandle, m_group.Index(), &value))
        return;
    m_nValueKnown = value;
    // A remainder of 3 is no mode of ours: the card kind alone is shown.
    const int mode = value % 4;
    // For example, 6 gives card kind 1 and mode 2, while 3 gives card kind 0 and no mode, which
    // keeps the apply button off.
    SetChoice(value >= 4 ? 1 : 0, mode <= 2 ? mode : -1);
}

int CScreenSynMode::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CScreenSynMode::OnApply()
{
    const int card = GetCardKind();
    const int mode = GetMode();
    // An unset mode must not reach ValueOf: card kind 1 with mode -1 would give 3.
    if (card < 0 || mode < 0)
        return;
    const bool ok = HT_SetScreenSynModeType(g_lDeviceHandle, m_group.Index(), ValueOf(card, mode)) != 0;
    if (ok)
        m_nValueKnown = ValueOf(card, mode);
    setWindowTitle(ok ? QStringLiteral("OK") : QStringLiteral("Fail"));
}

int CScreenSynMode::GetCardKind() const
{
    return m_pCards->checkedId();
}

int CScreenSynMode::GetMode() const
{
    return m_pModes->checkedId();
}

void CScreenSynMode::SetChoice(int cardKind, int mode)
{
    // An exclusive group cannot uncheck its last button: it is opened for that.
    for (auto [group, id] : {std::pair{m_pCards, cardKind}, {m_pModes, mode}}) {
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons())
            button->setChecked(group->id(button) == id);
        group->setExclusive(true);
    }
    // Toggles during the loop can run UpdateApply on a half-set choice; this call settles the
    // button, even when no radio changed.
    UpdateApply();
}

void CScreenSynMode::UpdateApply()
{
    m_ui->id1->setEnabled(GetCardKind() >= 0 && GetMode() >= 0);
}
