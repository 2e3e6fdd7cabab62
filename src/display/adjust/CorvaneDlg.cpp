/*
 * Runs a select, command and release session on the wall around a modal dialog. The setters have
 * to run before exec, because OnInitDialog builds the select frames from m_target and Release
 * later builds its frames from the same member. m_bSelected ties the two ends together:
 * OnInitDialog sets it once the selection is out and Release clears it, so done and the destructor
 * can both ask for the release without sending it twice.
 */
#include "display/adjust/CorvaneDlg.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Log.h"
#include "display/adjust/AdjustButtons.h"

#include "ui_CorvaneDlg.h"

#include <QButtonGroup>

namespace {

constexpr int kStrengthList = 1785;

// What the plain models (21) offer and the temperature models do not.
const std::vector<int> kPlainOnly = {1766, 1767, 1768, 1769, 1770, 1771, 1772, 1773, 1774, 1775, 1776, 1777,
                              1799, 1800, 1801, 1802, 1803, 1804, 1789, 1790, 1797, 1798, 1175, 1176,
                              1177, 1179, 1180, 1181, 1182, 1183, 1184};
// And the other way round.
const std::vector<int> kTemperatureOnly = {1808, 1809, 1810, 1811, 1812, 1813, 1814, 1477, 1478, 1805, 1806, 1474,
                                    1472, 1473, 1199, 1475, 1476, 1200, 1807, 1815, 1816, 1817};

}  // namespace

CCorvaneDlg::CCorvaneDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CCorvaneDlg>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    ConnectButtonIds(this, [this](int id) { OnButton(id); });
    // The motion compensation's mode and strength are two choices of their own.
    for (const std::vector<int>& ids : {std::vector<int>{1175, 1176, 1177, 1179, 1180}, std::vector<int>{1184, 1182, 1181, 1183}}) {
        // A button group is exclusive unless told otherwise, so with one group for each list a new
        // mode leaves the chosen strength alone, although all these buttons sit in one dialog.
        auto* choice = new QButtonGroup(this);
        for (const int id : ids)
            choice->addButton(qobject_cast<QAbstractButton*>(GetDescendantWindow(this, id)));
    }
    // Only the operator's choice sends the strength, not the filling of the list.
    connect(m_ui->id1785, &QComboBox::activated, this, [this] { OnButton(kStrengthList); });
}

CCorvaneDlg::~CCorvaneDlg()
{
    Release();
}

void CCorvaneDlg::SetScreens(std::vector<int> screens, bool wholeWall)
{
    m_target.screens = std::move(screens);
    m_target.bWholeWall = wholeWall;
}

void CCorvaneDlg::OnInitDialog()
{
    QComboBox* strength = m_ui->id1785;
    strength->clear();
    for (int value = 0; value <= 100; ++value)
        strength->addItem(QString::number(value), value);
    strength->setCurrentIndex(0);

    std::vector<int> skipped;
    for (const display::ScreenFrame& frame : display::CorvaneSelectFrames(m_target, &skipped))
        display::SendRawScreenFrame(m_nProtocol, frame);
    for (const int screen : skipped)
        WriteLog(GetLogDir(), 0, "screen %d has no one-byte number: the Corvane panel leaves it out", screen);
    // Set even if every screen was skipped. That does no harm, as the release passes over the same
    // numbers and then has no frame either.
    m_bSelected = true;

    // Each list names what the other model family has to hide. Nothing here shows a control again,
    // so one dialog object serves one family.
    for (const int id : m_target.bTemperature ? kPlainOnly : kTemperatureOnly)
        if (QWidget* control = GetDescendantWindow(this, id))
            control->hide();
}

int CCorvaneDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CCorvaneDlg::done(int result)
{
    QDialog::done(result);
    Release();
}

void CCorvaneDlg::Release()
{
    if (!m_bSelected)
        return;
    m_bSelected = false;
    for (const display::ScreenFrame& frame : display::CorvaneReleaseFrames(m_target))
        display::SendRawScreenFrame(m_nProtocol, frame);
}

// The strength goes along with every id, but only 1785 makes use of it. An id without a command
// gives an empty frame, which SendRawScreenFrame drops.
void CCorvaneDlg::OnButton(int id)
{
    const QVariant strength = m_ui->id1785->currentData();
    display::SendRawScreenFrame(m_nProtocol,
                                display::CorvaneCommandFrame(m_target.bTemperature, id, strength.isValid() ? strength.toInt() : 0));
}
