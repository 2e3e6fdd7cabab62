/*
 * Edits one overlay settings record for a channel and quarter and carries it to the settings file
 * and the processor. Choosing a target loads the record and fills the controls; the change
 * handlers and the font and colour dialogs then write the operator's choices back into it.
 * Applying collects the remaining edits, checks the lengths, saves the file, asks the processor
 * for the channel's picture size and sends the packed record. The file comes before the processor
 * so that a refusal can be undone by restoring the file.
 */
#include "settings/FontOverlap.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/StoreSaveNotice.h"
#include "app/TessalyApp.h"
#include "controls/MYColorDialog.h"
#include "controls/MYFondDialog.h"
#include "devices/contrl/Contrl.h"
#include "platform/Files.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_FontOverlap.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>

namespace {

// The mode list: texts and the mode each stands for.
struct ModeEntry {
    const char* text;
    int mode;
};
// List position and mode are different numbers: the third entry has index 2 but stands for mode 3.
// Both are stored, the index to select the entry again and the mode to be sent, so reordering the
// entries would change what a stored index selects.
const ModeEntry kModes[] = {
    {QT_TRANSLATE_NOOP("CFontOverlap", "取消叠加字符"), 0},
    {QT_TRANSLATE_NOOP("CFontOverlap", "背景透明叠加"), 1},
    {QT_TRANSLATE_NOOP("CFontOverlap", "背景不透明叠加"), 3},
};

CAppFontOverlapContext& AppContext()
{
    // A static local outlives the dialogs, which keep only a reference to it.
    static CAppFontOverlapContext context;
    return context;
}

// Start positions stored as the operator types them: nothing below 1 but 0.
int StartValue(const QString& text)
{
    const int value = DecimalTextValue(text);
    return value < 1 ? 0 : value;
}

}  // namespace

tagControllerInfo CAppFontOverlapContext::CurrentController() const
{
    CDeviceList& devices = CDeviceList::GetInstance();
    return devices.GetDevice(devices.GetCurrentIndex());
}

QString CAppFontOverlapContext::ControllerDir() const
{
    // With current index 2 this gives "Controllers\2\" appended to the program folder, which must
    // already end in a separator. The closing backslash is needed too, as OverlaySettingsFile
    // appends its part directly.
    return theApp.g_strAppDir + QStringLiteral("Controllers\\%1\\").arg(CDeviceList::GetInstance().GetCurrentIndex());
}

CFontOverlap::CFontOverlap(QWidget* parent) : CFontOverlap(AppContext(), parent) {}

CFontOverlap::CFontOverlap(IFontOverlapContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CFontOverlap>()), m_context(context)
{
    ui->setupUi(this);
    connect(ui->buttonApply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(ui->buttonOk, &QPushButton::clicked, this, &CFontOverlap::OnOK);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->buttonFont, &QPushButton::clicked, this, &CFontOverlap::OnFont);
    connect(ui->buttonFront, &QPushButton::clicked, this, &CFontOverlap::OnFrontColor);
    connect(ui->buttonBack, &QPushButton::clicked, this, &CFontOverlap::OnBackColor);
    connect(ui->buttonEdgeColour, &QPushButton::clicked, this, &CFontOverlap::OnEdgeColor);
    // The handlers are connected before OnInitDialog runs, so text set by the program passes
    // through them just like typing.
    connect(ui->editStartX, &QLineEdit::textChanged, this, [this](const QString& t) { m_settings.nPosX = StartValue(t); });
    connect(ui->editStartY, &QLineEdit::textChanged, this, [this](const QString& t) { m_settings.nPosY = StartValue(t); });
    connect(ui->editHeight, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_settings.nFontHeight = DecimalTextValue(t); });
    connect(ui->comboMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means that no entry is selected; the stored index and mode then stay as they
        // are.
        if (index < 0)
            return;
        m_settings.nModeIndex = index;
        m_settings.nMode = ui->comboMode->itemData(index).toInt();
    });
    OnInitDialog();
}

CFontOverlap::~CFontOverlap() = default;

QWidget* CFontOverlap::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CFontOverlap::OnInitDialog()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The first item added to an empty box becomes current and runs the mode handler. That does no
    // harm, because SetOverlayTarget below starts from a new record.
    for (const ModeEntry& m : kModes)
        ui->comboMode->addItem(tr(m.text), m.mode);
    // The edge of the text is not offered: the processor draws none.
    ui->comboEdgeWidth->hide();
    ui->labelEdgeWidth->hide();
    ui->buttonEdgeColour->hide();
    ui->labelXOffset->show();
    ui->editXOffset->show();
    ui->labelYOffset->show();
    ui->editYOffset->show();
    // Loads the settings of the default target, so the dialog has consistent contents even before
    // a caller chooses a channel.
    SetOverlayTarget(m_nChannel, m_nChannelType, m_nQuadrant);
}

void CFontOverlap::SetOverlayTarget(int nChannel, int nChannelType, int nQuadrant)
{
    m_nChannel = nChannel;
    m_nChannelType = nChannelType;
    m_nQuadrant = nQuadrant;
    // What another target left in the dialog must not leak into this one's defaults.
    m_settings = tagOverlaySettings();
    // ShowSettings leaves the text edit alone when no text is stored. Without this clearing, the
    // previous target's text would stay visible and the next Apply would take it for this target.
    ui->editText->clear();
    LoadOverlaySettings(SettingsFile(), m_nChannel, m_nQuadrant, g_lfInterface.lfFaceName, &m_settings);
    ShowSettings();
}

QString CFontOverlap::SettingsFile() const
{
    return OverlaySettingsFile(m_context.ControllerDir());
}

void CFontOverlap::SelectMode()
{
    // A selection made here is no choice of the operator's: the stored mode stays as it is.
    const QSignalBlocker quiet(ui->comboMode);
    ui->comboMode->setCurrentIndex(m_settings.nModeIndex);
}

void CFontOverlap::ShowSettings()
{
    // The edits' change handlers store what they show, as they do for the operator's typing.
    const tagOverlaySettings kept = m_settings;
    // The text edit has no change handler, so strText follows the operator's typing only when
    // OnApply reads the edit.
    if (!kept.strText.isEmpty())
        ui->editText->setText(kept.strText);
    SelectMode();
    ui->editStartX->setText(QString::number(kept.nPosX));
    ui->editStartY->setText(QString::number(kept.nPosY));
    ui->editHeight->setText(QString::number(kept.nFontHeight));
    ui->editXOffset->setText(QString::number(kept.nXOffset));
    ui->editYOffset->setText(QString::number(kept.nYOffset));
}

bool CFontOverlap::OnApply()
{
    // Cleared on entry, so that OnOK judges this attempt alone. A serial link, an overlong text or
    // a refusal by the processor leaves it false, and OnOK then closes; only a failed save keeps
    // the dialog open.
    m_bNotWritten = false;
    if (m_context.CurrentController().nNetMode == 0) {
        setWindowTitle(LanguageText("串口通讯模式不支持字符叠加", "串口通訊模式不支持字符疊加",
                                    "Don't support to transmit file by COM"));
        return false;
    }
    // The offsets have no change handlers, so until this point the record still holds the values
    // that were loaded for them.
    m_settings.nXOffset = DecimalTextValue(ui->editXOffset->text());
    m_settings.nYOffset = DecimalTextValue(ui->editYOffset->text());
    m_settings.nPosX = DecimalTextValue(ui->editStartX->text());
    m_settings.nPosY = DecimalTextValue(ui->editStartY->text());
    m_settings.strText = ui->editText->text();
    // The lengths are checked before the file is touched, so a refused text or font name changes
    // neither the file nor the processor.
    const QString refusal = OverlayRefusal(m_settings);
    if (!refusal.isEmpty()) {
        ShowPrompt(refusal);
        return false;
    }

    // The settings go into the file first and then to the processor, and the file gets its old
    // bytes back when the processor does not take them: the two hold the overlay or neither does.
    const QString file = SettingsFile();
    // Has to be taken before SaveSettings: afterwards it would hold the new bytes and Restore
    // could not bring the old ones back.
    const platform::FileSnapshot before(file);
    if (!SaveSettings()) {
        // Nothing was sent: the processor and the file keep what they held, and the dialog stays
        // open with what was typed.
        m_bNotWritten = true;
        NotifyStoreEditPutBack(file);
        ShowPrompt(StoreEditPutBackText(file, GetLanguageIndex()));
        return false;
    }

    // A failed query leaves the zeroed record: the overlay still goes, over an empty area.
    tagOverlayChannelReport report;
    report.picture.nChannel = m_nChannel;
    report.vga.nChannel = m_nChannel;
    // The VGA query fills report.vga, the other one report.picture. PackOverlayRecord picks the
    // part to read by the same channel type, so the two choices must be changed together.
    if (m_nChannelType == kVgaChannel)
        HT_GetVgaChannelConfig(g_lDeviceHandle, &report.vga);
    else
        HT_GetNonChannelConfig(g_lDeviceHandle, &report.picture);
    tagOVERLAPCONTEXT record;
    // The result needs no test: packing fails only for a null record or a text or font name that
    // is too long, and both are ruled out by now.
    PackOverlayRecord(m_settings, {m_nChannel, m_nChannelType, m_nQuadrant}, report, &record);
    if (!HT_FontOverlayContextFun(g_lDeviceHandle, &record)) {
        if (!before.Restore())
            WriteLog(GetLogDir(), 0, "text overlay of channel %d quarter %d: %s not given back its old content",
                     m_nChannel, m_nQuadrant, file.toUtf8().constData());
        setWindowTitle(QStringLiteral("ERROR "));
        return false;
    }
    // Reached only when the file and the processor both took the overlay.
    NotifyStoreLoadedOrSaved(file);
    setWindowTitle(m_nChannelType == kFourPictureChannel ? QStringLiteral("OK ") : QStringLiteral("<OK> "));
    return true;
}

void CFontOverlap::OnOK()
{
    // A file that did not take the settings keeps the dialog open, as its notice says.
    if (!OnApply() && m_bNotWritten)
        return;
    accept();
}

bool CFontOverlap::SaveSettings()
{
    // Shows the entry of the index about to be written; the mode handler is silenced meanwhile, so
    // the record does not change.
    SelectMode();
    if (SaveOverlaySettings(SettingsFile(), m_nChannel, m_nQuadrant, m_settings))
        return true;
    WriteLog(GetLogDir(), 0, "text overlay of channel %d quarter %d: %s not written", m_nChannel, m_nQuadrant,
             SettingsFile().toUtf8().constData());
    return false;
}

void CFontOverlap::OnFont()
{
    QFont font(m_settings.strFaceName);
    font.setItalic(m_settings.bItalic != 0);
    font.setWeight(m_settings.bBold ? QFont::Bold : QFont::Normal);
    font.setStrikeOut(m_settings.bStrikeOut != 0);
    // Qt accepts only point sizes above 0, so a stored height of 0 leaves the font's default size.
    if (m_settings.nFontHeight > 0)
        font.setPointSize(m_settings.nFontHeight);
    CMYFondDialog dialog(font, CMYFondDialog::CF_SCREENFONTS | CMYFondDialog::CF_TTONLY | CMYFondDialog::CF_EFFECTS,
                         this);
    dialog.SetColor(m_settings.crFront);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    m_settings.strFaceName = chosen.family();
    // Only the exact Bold weight counts. Any other weight, such as DemiBold or Black, is stored as
    // not bold, since the record has just a flag.
    m_settings.bBold = chosen.weight() == QFont::Bold ? 1 : 0;
    m_settings.bItalic = chosen.italic() ? 1 : 0;
    m_settings.bStrikeOut = chosen.strikeOut() ? 1 : 0;
    m_settings.crFront = dialog.GetColor();
    // A font sized in pixels reports a point size of -1, and the height then stays. Otherwise the
    // size goes through the edit, whose handler stores it, so the edit and the record agree.
    if (chosen.pointSize() > 0)
        ui->editHeight->setText(QString::number(chosen.pointSize()));
}

void CFontOverlap::OnFrontColor()
{
    // A cancelled dialog leaves the colour alone. An accepted one changes only the record here;
    // file and processor get it with the next Apply.
    CMYColorDialog dialog(m_settings.crFront, CMYColorDialog::CC_FULLOPEN | CMYColorDialog::CC_RGBINIT, this);
    if (dialog.exec() == QDialog::Accepted)
        m_settings.crFront = dialog.GetColor();
}

void CFontOverlap::OnBackColor()
{
    CMYColorDialog dialog(m_settings.crBack, CMYColorDialog::CC_FULLOPEN | CMYColorDialog::CC_RGBINIT, this);
    if (dialog.exec() == QDialog::Accepted)
        m_settings.crBack = dialog.GetColor();
}

void CFontOverlap::OnEdgeColor()
{
    CMYColorDialog dialog(m_crEdge, CMYColorDialog::CC_FULLOPEN | CMYColorDialog::CC_RGBINIT, this);
    if (dialog.exec() == QDialog::Accepted)
        m_crEdge = dialog.GetColor();
}
