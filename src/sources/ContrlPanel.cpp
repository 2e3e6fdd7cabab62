/*
 * Frames the chassis drawing and passes the buttons' choices of face and card side on to it. The
 * first show runs OnInitDialog, which builds the drawing's ports with the dual mode set until
 * then, so SetDualMode has to come earlier. The layout is fixed: PlaceControls sets each position
 * in pixels, and resizeEvent calls it again when the size differs.
 */
#include "sources/ContrlPanel.h"

#include "app/ControlId.h"
#include "app/TessalyApp.h"
#include "sources/CardPanel.h"

#include "ui_ContrlPanel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

constexpr QSize kDialogSize{950, 600};

}  // namespace

// The control ids are read from the object names: "id1763" without its first two characters gives
// 1763. Renaming a widget in the form therefore changes the id it is given here.
CContrlPanel::CContrlPanel(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CContrlPanel>())
{
    ui->setupUi(this);
    connect(ui->id1764, &QPushButton::clicked, this, [this] { ui->id1->ShowFace(1); });
    connect(ui->id1763, &QPushButton::clicked, this, [this] { ui->id1->ShowFace(0); });
    connect(ui->id1765, &QPushButton::clicked, this, [this] { ui->id1->ShowInputs(); });
    connect(ui->id1766, &QPushButton::clicked, this, [this] { ui->id1->ShowOutputs(); });
    // The layout is in pixels (the size handler places everything): only the ids are taken.
    for (QWidget* w : {static_cast<QWidget*>(ui->id1), static_cast<QWidget*>(ui->id1763),
                       static_cast<QWidget*>(ui->id1764), static_cast<QWidget*>(ui->id1765),
                       static_cast<QWidget*>(ui->id1766)})
        SetDlgCtrlID(w, w->objectName().mid(2).toInt());
}

CContrlPanel::~CContrlPanel() = default;

CCardPanel* CContrlPanel::Drawing() const
{
    return ui->id1;
}

QWidget* CContrlPanel::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CContrlPanel::SetCards(std::vector<tagSourceRecord> inputs, std::map<int, tagOUTPUTSOURCE> outputs,
                            int outputCardMode)
{
    ui->id1->SetCards(std::move(inputs), std::move(outputs), outputCardMode);
}

// The flag keeps the set-up to the first show; hiding and showing the panel again neither rebuilds
// the ports nor moves the window.
void CContrlPanel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CContrlPanel::OnInitDialog()
{
    ui->id1->BuildPorts(m_nDualMode);
    // Output cards are not offered through the upper platform.
    ui->id1766->setEnabled(theApp.g_PlatformLogin.nEnable == 0);
    PlaceControls();
    ui->id1->update();
}

void CContrlPanel::PlaceControls()
{
    // This may call resizeEvent back at once; the size matches by then, so the two don't loop.
    resize(kDialogSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centred across, but with only a quarter of the spare height above. On a 1920 x 1080
        // screen at 0, 0 the panel goes to x = (1920 - 950) / 2 = 485 and y = (1080 - 600) / 4 =
        // 120.
        move(area.left() + (area.width() - kDialogSize.width()) / 2,
             area.top() + (area.height() - kDialogSize.height()) / 4);
    }
    ui->id1->setGeometry(20, 20, 900, 529);
    ui->id1765->setGeometry(700, 546, 60, 20);
    ui->id1766->setGeometry(770, 546, 60, 20);
    ui->id1763->setGeometry(840, 546, 30, 20);
    ui->id1764->setGeometry(880, 546, 30, 20);
}

// Any other size is undone, which also moves the panel back to its starting place.
void CContrlPanel::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (size() != kDialogSize)
        PlaceControls();
}

void CContrlPanel::keyPressEvent(QKeyEvent* event)
{
    // Enter would end the panel: only Escape (and the window's close button) do.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted, so that the key stops here and doesn't travel on to a parent widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Presses on a child widget get here only when that child ignores them; one on the bare panel
// closes the drawing's popups.
void CContrlPanel::mousePressEvent(QMouseEvent* event)
{
    ui->id1->HidePopups();
    QDialog::mousePressEvent(event);
}
