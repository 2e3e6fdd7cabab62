/*
 * Connects the controls of the test-pattern dialog to CColorTestCommands and keeps the wall's
 * background colour through CBkmapFile. The constructor wires the controls and runs OnInitDialog,
 * which starts the test and reads the stored colour that Cancel sends back. Button and slider
 * events then become commands, and both OK and Cancel finish with a background command.
 */
#include "settings/ColorTest.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"

#include "ui_ColorTest.h"

#include <QPainter>
#include <QTimer>

namespace {

constexpr int kSelectTimer = 1000;
constexpr int kSelectDelayMs = 10;
constexpr COLORREF kGreenKey = 0x00FF00;

struct ColourButton {
    int id;
    uint bitmap;
    int colourIndex;
};
// Index 8 has no case of its own in CColorTestCommands::LevelColour, so the last button gives
// black at every level.
constexpr ColourButton kButtons[] = {
    {1223, 304, 1}, {1224, 305, 2}, {1196, 310, 3}, {1197, 307, 4},
    {1198, 309, 5}, {1199, 306, 6}, {1200, 308, 7}, {1202, 416, 8},
};

// The button's picture while the program has no bitmap resources: its colour on the key colour.
QPixmap Swatch(int colourIndex, COLORREF key)
{
    QPixmap picture(24, 24);
    picture.fill(ColorrefToQColor(key));
    QPainter painter(&picture);
    const tagTestColour c = CColorTestCommands::ColourOf(colourIndex);
    painter.setPen(Qt::gray);
    painter.setBrush(QColor(c.nR, c.nG, c.nB));
    // With the one-pixel pen this covers pixels 2 to 21, leaving a two-pixel border of the key
    // colour on all sides.
    painter.drawRect(2, 2, 19, 19);
    return picture;
}

}  // namespace

CColorTest::CColorTest(ITestPatternDevice& device, int nProcessorType, int nPanel, bool bPlatform,
                       const QString& bkmapFile, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::CColorTest>()),
      m_commands(device, nProcessorType, nPanel, bPlatform),
      m_strBkmapFile(bkmapFile),
      m_nPanel(nPanel),
      m_pTimer(new QTimer(this))
{
    ui->setupUi(this);
    ApplyDialogTemplate(this);
    for (const ColourButton& b : kButtons) {
        auto* button = qobject_cast<CButtonST*>(GetDlgItem(b.id));
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnColourButton(id); });
    }
    connect(ui->id1214, &QPushButton::clicked, this, &CColorTest::OnGrid);
    connect(ui->id1, &QPushButton::clicked, this, &CColorTest::OnOK);
    connect(ui->id2, &QPushButton::clicked, this, &CColorTest::OnCancel);
    // Paging and releasing the thumb apply a level; arrow steps, dragging, home and end do not.
    connect(ui->id1215, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub)
            OnLevel();
    });
    connect(ui->id1215, &QSlider::sliderReleased, this, &CColorTest::OnLevel);
    m_pTimer->setSingleShot(true);
    m_pTimer->setInterval(kSelectDelayMs);
    // Start sends red without setting m_nColourIndex, which would still be 0, black, for the
    // slider and the grid; this makes the index match the wall. Moving the slider with setValue
    // triggers neither connected signal, so nothing is sent.
    connect(m_pTimer, &QTimer::timeout, this, [this] {
        m_commands.m_nColourIndex = 1;
        ui->id1215->setValue(0);
    });
    OnInitDialog();
}

CColorTest::~CColorTest() = default;

QWidget* CColorTest::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CColorTest::OnInitDialog()
{
    // Position 0 is the top, level 100.
    ui->id1215->setRange(0, 100);
    ui->id1215->setValue(0);
    ui->id1215->setPageStep(10);
    ui->id1215->setInvertedAppearance(true);
    for (const ColourButton& b : kButtons) {
        auto* button = qobject_cast<CButtonST*>(GetDlgItem(b.id));
        // The green button's swatch is (0, 255, 0), the same as the green key, so that button
        // takes black as its key.
        const COLORREF key = b.id == 1224 ? 0 : kGreenKey;
        button->SetBitmapsById(b.bitmap, key, 0, 0);
        if (!button->HasBitmap())
            button->SetBitmapImages(Swatch(b.colourIndex, key).toImage(), key);
    }
    ui->id2103->setChecked(false);
    ui->id2103->hide();
    if (!m_commands.m_bTesting)
        m_commands.Start();
    m_pTimer->start();
    // Has to be loaded before the dialog can be cancelled, as RestoreBackground sends whatever
    // m_clrBack holds.
    m_commands.m_clrBack = CBkmapFile(m_strBkmapFile).ReadBackColour(m_nPanel);
}

void CColorTest::OnColourButton(int id)
{
    for (const ColourButton& b : kButtons) {
        if (b.id == id) {
            m_commands.ChooseColour(b.colourIndex);
            // ChooseColour sends the colour at level 100, so the slider goes back to the position
            // that stands for it.
            ui->id1215->setValue(0);
        }
    }
}

void CColorTest::OnGrid()
{
    m_commands.ShowGrid();
}

void CColorTest::OnLevel()
{
    // While an action runs the position has moved and the value not yet.
    m_commands.ApplyLevel(ui->id1215->sliderPosition());
}

void CColorTest::OnOK()
{
    tagTestColour sent;
    // The file follows the processor: when the command fails, or the processor type gets no
    // commands, the stored colour stays as it was. The dialog closes in either case.
    if (m_commands.SetBackground(ui->id2103->isChecked(), &sent))
        CBkmapFile(m_strBkmapFile).WriteBackColour(m_nPanel, sent);
    accept();
}

void CColorTest::OnCancel()
{
    m_commands.RestoreBackground();
    // Named with its class because a plain reject() would call the override below, which leads
    // back here without end.
    QDialog::reject();
}

void CColorTest::reject()
{
    OnCancel();
}
