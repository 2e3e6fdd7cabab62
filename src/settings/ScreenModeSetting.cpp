/*
 * Shows twelve numbered text boxes, three of them open for typing, and on OK writes their texts as
 * one timing section of the controller's resolution.ini. The constructor fixes the file and the
 * two numbers that name the section; accept collects the texts, writes them as a batch and closes
 * only if the commit succeeds.
 */
#include "settings/ScreenModeSetting.h"

#include "app/ControlId.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/StoreSaveNotice.h"
#include "platform/Profile.h"

#include "ui_ScreenModeSetting.h"

#include <QLineEdit>

namespace {

constexpr int kFirstBox = 1200;
constexpr int kLastBox = 1211;

}  // namespace

CScreenModeSetting::CScreenModeSetting(const QString& controllerDir, int nFirst, int nSecond, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CScreenModeSetting>()),
      m_strFile(controllerDir + QStringLiteral("Config\\res\\resolution.ini")), m_nFirst(nFirst), m_nSecond(nSecond)
{
    ui->setupUi(this);
    connect(ui->buttonOk, &QPushButton::clicked, this, &CScreenModeSetting::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CScreenModeSetting::reject);
    // Every id in this range must belong to a line edit of the form, as the cast result is used
    // directly. Only 1203, 1206 and 1209, written as REFRESHRATE, DE_HEIGHT and DE_LENGTH, can be
    // edited; the other boxes keep the text set here.
    for (int id = kFirstBox; id <= kLastBox; ++id) {
        auto* box = qobject_cast<QLineEdit*>(GetDlgItem(id));
        box->setText(id == kFirstBox ? QStringLiteral("0k") : QStringLiteral("0"));
        box->setEnabled(id == 1203 || id == 1206 || id == 1209);
    }
}

CScreenModeSetting::~CScreenModeSetting() = default;

QWidget* CScreenModeSetting::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CScreenModeSetting::accept()
{
    auto text = [this](int id) { return qobject_cast<QLineEdit*>(GetDlgItem(id))->text(); };
    // With 7 and 3 the section is "7-3" and the count written below becomes 8.
    const QString section = QStringLiteral("%1-%2").arg(m_nFirst).arg(m_nSecond);
    const std::pair<const char*, QString> keys[] = {
        {"H_FrontPorch", text(1202)}, {"V_FrontPorch", text(1205)}, {"DE_LENGTH", text(1209)},
        {"DE_HEIGHT", text(1206)},    {"PIXELREATE", text(1211)},   {"LINERATE", text(1208)},
        {"HSYNCWIDTH", text(1210)},   {"VSYNCWIDTH", text(1207)},   {"HPOLARITY", text(1201)},
        {"VPOLARITY", text(1204)},    {"DE_TOP", QStringLiteral("")}, {"DE_LEFT", QStringLiteral("")},
        {"REFRESHRATE", text(1203)},  {"DEFAULT", QStringLiteral("0")},
    };
    // The batch has to exist before the first write and be committed after the last, so that the
    // section and the count reach the file together.
    platform::ProfileBatch batch(m_strFile);
    for (const auto& [key, value] : keys)
        platform::WritePrivateProfileString(section, QString::fromLatin1(key), value, m_strFile);
    platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("count"),
                                        QString::number(m_nFirst + 1), m_strFile);
    if (!batch.Commit()) {
        WriteLog(GetLogDir(), 0, "分辨率设置未能写入 %s", qUtf8Printable(m_strFile));
        // The file keeps what it held, and so does the program, which holds nothing of the
        // boxes: told here, with what was typed left in the boxes, and in the status bar.
        NotifyStoreEditPutBack(m_strFile);
        ShowPrompt(StoreEditPutBackText(m_strFile, GetLanguageIndex()));
        // Returning without QDialog::accept keeps the dialog open for another try.
        return;
    }
    NotifyStoreLoadedOrSaved(m_strFile);
    QDialog::accept();
}
