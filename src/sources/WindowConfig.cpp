/*
 * Edits the shared display settings. The constructor copies them into m_opened, which stays
 * untouched afterwards as the state to return to. The colour buttons write to the shared settings
 * at once, while font heights and check boxes wait for OnOK, which sets them, saves, and closes
 * only if the save succeeded. After a failed save m_opened is put back, which also undoes colours
 * chosen since the dialog was built.
 */
#include "sources/WindowConfig.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/DisplaySettings.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/StoreSaveNotice.h"
#include "controls/MYColorDialog.h"
#include "controls/NumSpinCtrl.h"

#include "ui_WindowConfig.h"

namespace {

constexpr int kMinFontHeight = 5;
constexpr int kMaxFontHeight = 100;

// The colour dialog on the current colour; the chosen one on OK.
bool ChooseColor(QWidget* parent, COLORREF* colour)
{
    // Opens on the colour passed in, which is overwritten only on OK; a cancelled choice leaves it
    // alone and returns false.
    CMYColorDialog dialog(*colour, CMYColorDialog::CC_FULLOPEN | CMYColorDialog::CC_RGBINIT, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *colour = dialog.GetColor();
    return true;
}

}  // namespace

CWindowConfig::CWindowConfig(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CWindowConfig>())
{
    ui->setupUi(this);
    // id1201 is the window caption's height and id1202 the screen caption's; the edits are
    // attached before OnInitDialog sets values.
    ui->id1201->SetBuddy(ui->id2097);
    ui->id1202->SetBuddy(ui->id2098);
    connect(ui->id2099, &QPushButton::clicked, this, &CWindowConfig::OnScreenColor);
    connect(ui->id2100, &QPushButton::clicked, this, &CWindowConfig::OnWindowBackColor);
    connect(ui->id1, &QPushButton::clicked, this, &CWindowConfig::OnOK);
    connect(ui->id2, &QPushButton::clicked, this, &CWindowConfig::reject);
    ApplyDialogTemplate(this);
    // Runs at construction rather than at the first show, so m_opened holds the settings as they
    // were at that moment.
    OnInitDialog();
}

CWindowConfig::~CWindowConfig() = default;

QWidget* CWindowConfig::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CWindowConfig::OnInitDialog()
{
    // A reference, so reading the settings also fills the copy that OnOK puts back.
    tagDisplaySettings& settings = m_opened;
    CDisplaySettings::GetInstance().GetSettings(&settings);
    ui->id1201->SetRangeAndDelta(kMinFontHeight, kMaxFontHeight, 1);
    ui->id1201->SetValue(settings.nWindowFontHeight);
    ui->id1202->SetRangeAndDelta(kMinFontHeight, kMaxFontHeight, 1);
    ui->id1202->SetValue(settings.nScreenFontHeight);
    ui->id2101->setChecked(settings.nWindowBackColorEnable != 0);
    ui->id2116->setChecked(settings.nZoom != 0);
}

void CWindowConfig::OnScreenColor()
{
    // Read afresh instead of taken from m_opened, so a second press starts from the colour chosen
    // by the first.
    tagDisplaySettings settings;
    CDisplaySettings::GetInstance().GetSettings(&settings);
    if (ChooseColor(this, &settings.crScreenColor))
        CDisplaySettings::GetInstance().SetScreenColor(static_cast<int>(settings.crScreenColor));
}

void CWindowConfig::OnWindowBackColor()
{
    tagDisplaySettings settings;
    CDisplaySettings::GetInstance().GetSettings(&settings);
    if (ChooseColor(this, &settings.crWindowBackColor))
        CDisplaySettings::GetInstance().SetWindowBackColor(static_cast<int>(settings.crWindowBackColor));
}

void CWindowConfig::OnOK()
{
    CDisplaySettings& display = CDisplaySettings::GetInstance();
    // Save takes no values, so everything has to be set before it is called.
    display.SetWindowBackColorEnable(ui->id2101->isChecked() ? 1 : 0);
    display.SetScreenFontHeight(static_cast<int>(ui->id1202->GetValue()));
    display.SetWindowFontHeight(static_cast<int>(ui->id1201->GetValue()));
    display.SetZoom(ui->id2116->isChecked() ? 1 : 0);
    if (!display.Save()) {
        // The file keeps what it held, and so does the program: the settings, the colours chosen
        // here too, go back to what the dialog found; it stays open with what was typed.
        display.PutBack(m_opened);
        // The settings are already back when the notice and the prompt go out.
        const QString path = display.GetPath();
        NotifyStoreEditPutBack(path);
        ShowPrompt(StoreEditPutBackText(path, GetLanguageIndex()));
        return;
    }
    NotifyStoreLoadedOrSaved(display.GetPath());
    accept();
}
