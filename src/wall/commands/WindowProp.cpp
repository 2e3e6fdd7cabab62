/*
 * Shows a window's rectangle and cut as numbers and applies what the operator enters. The first
 * show copies m_record into the fields, so the record has to be filled before that. OnApply reads
 * the fields back, checks that the chosen window can still be reached and hands the entries to
 * wallcmd::ApplyWindowProperties. In design mode the result goes back into m_record for the
 * opener, otherwise the view places the window again.
 */
#include "wall/commands/WindowProp.h"

#include "app/ControlId.h"
#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "wall/commands/WindowPropApply.h"
#include "wall/view/ExampleView.h"

#include "ui_WindowProp.h"

#include <algorithm>
#include <iterator>

namespace {

QString Number(int value)
{
    return QString::asprintf("%d", value);
}

}  // namespace

// A parent that is not a CExampleView leaves m_pView null, which ProcessorType and OnApply test
// for.
CWindowProp::CWindowProp(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CWindowProp>()), m_pView(qobject_cast<CExampleView*>(parent))
{
    ui->setupUi(this);
    connect(ui->id1288, &QPushButton::clicked, this, &CWindowProp::OnOK);
    connect(ui->id1289, &QPushButton::clicked, this, &CWindowProp::OnApply);
    connect(ui->id2, &QPushButton::clicked, this, &CWindowProp::reject);
    ApplyDialogTemplate(this);
}

CWindowProp::~CWindowProp() = default;

QWidget* CWindowProp::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CWindowProp::GetRects(int (*cut)[4], int (*rect)[4]) const
{
    for (int i = 0; i < 4; ++i) {
        if (cut)
            (*cut)[i] = m_record[kCut + i];
        if (rect)
            (*rect)[i] = m_record[kRect + i];
    }
}

int CWindowProp::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int CWindowProp::ProcessorType() const
{
    return m_pView ? m_pView->Context().ProcessorType() : g_nProcessorType;
}

void CWindowProp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; filling the fields again would overwrite what the
    // operator typed.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CWindowProp::OnInitDialog()
{
    const int type = ProcessorType();
    if (type != 2 && type != 4)
        return;
    const tagWindowPropRecord& r = m_record;
    ui->id1200->setText(Number(r[kWindow]));
    ui->id1205->setText(Number(r[kInput]));
    ui->id1201->setText(Number(r[kRect]));
    ui->id1202->setText(Number(r[kRect + 1]));
    // Edges are inclusive, hence the 1: left 100 and right 299 show as width 200, and OnApply
    // takes the 1 off again.
    ui->id1204->setText(Number(r[kRect + 2] - r[kRect] + 1));
    ui->id1203->setText(Number(r[kRect + 3] - r[kRect + 1] + 1));
    ui->id1206->setText(Number(r[kCut]));
    // The field numbers do not follow the record here: id1208 holds element 1 and id1207 element
    // 2, and OnApply reads them in the same crossed order.
    ui->id1208->setText(Number(r[kCut + 1]));
    ui->id1207->setText(Number(r[kCut + 2]));
    ui->id1209->setText(Number(r[kCut + 3]));
    // The splicing matrix places windows on whole screens: only the cut is edited here.
    if (type == 2)
        for (QWidget* w : {ui->id1201, ui->id1202, ui->id1204, ui->id1203})
            w->setEnabled(false);
}

// True lets OnOK close the dialog; false means a refusal, with the dialog left open for another
// try, or a window no longer reachable, with the dialog already rejected.
bool CWindowProp::OnApply()
{
    if (!m_pView)
        return true;
    wallcmd::tagWindowPropEntry entry;
    // Fields disabled for type 2 still give their text, so the rectangle goes along unchanged.
    const int left = DecimalTextToInt(ui->id1201->text());
    const int top = DecimalTextToInt(ui->id1202->text());
    entry.rect = {left, top, left + DecimalTextToInt(ui->id1204->text()) - 1,
                  top + DecimalTextToInt(ui->id1203->text()) - 1};
    entry.cut[0] = DecimalTextToInt(ui->id1206->text());
    entry.cut[1] = DecimalTextToInt(ui->id1208->text());
    entry.cut[2] = DecimalTextToInt(ui->id1207->text());
    entry.cut[3] = DecimalTextToInt(ui->id1209->text());
    const IWallViewContext& context = m_pView->Context();
    // A negative panel or window number means none was set: the current panel and its first
    // selected window stand in.
    const int panel = m_nPanel >= 0 ? m_nPanel : context.CurrentPanel();
    int nPos = m_nWindow;
    if (nPos < 0) {
        if (const tagWallWindow* selected = m_pView->m_wall.FirstSelected(panel))
            nPos = selected->nPos;
    }
    // The window the dialog was opened for may have been replaced while it was open: the
    // entries would land on another one.
    if (!m_pView->CommandReachesChosenWindow(panel, nPos)) {
        reject();
        return false;
    }
    CRect design;
    switch (wallcmd::ApplyWindowProperties(m_pView->m_wall, context, panel, nPos, entry, &design)) {
    case wallcmd::PropApplied::Nothing: return true;
    case wallcmd::PropApplied::Refused: return false;
    case wallcmd::PropApplied::Gone:
        // Nothing left to edit: the entries would land on another window or none.
        m_pView->TellPropertiesWindowGone(panel, nPos);
        reject();
        return false;
    case wallcmd::PropApplied::Applied: break;
    }
    if (context.PanelMode(panel) == 4) {
        // The opener writes both back into the window item: the entered cut with the rectangle,
        // so that a cut edited in design mode is not lost.
        const int rect[4] = {design.left, design.top, design.right, design.bottom};
        std::copy(rect, rect + 4, m_record.begin() + kRect);
        std::copy(std::begin(entry.cut), std::end(entry.cut), m_record.begin() + kCut);
    } else {
        // m_record keeps its old values on this path.
        m_pView->PlaceWindowAgain(panel, nPos);
    }
    return true;
}

void CWindowProp::OnOK()
{
    if (OnApply())
        accept();
}
