/*
 * Saves the wall as a new scene under an id chosen here and a name typed by the operator. The
 * constructor chooses the id once and puts it into the id edit; OnOK reads it back from there,
 * checks the name, asks the devices to save, and then lets StoreOnClient pick the client store by
 * processor type. Both contexts are borrowed pointers that the constructor already uses, so
 * neither may be null.
 */
#include "scenes/ScenseSavDialog.h"

#include "app/AlarmInfo.h"
#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/SchemeListTable.h"
#include "app/StoreValueRefusal.h"
#include "app/TessalyApp.h"
#include "scenes/ScenesBarContext.h"

#include "ui_ScenseSavDialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr uint kSaveFailedText = 1021;  // "保存预案文件失败!"

}  // namespace

CScenseSavDialog::CScenseSavDialog(IScenesBarContext* context, ISceneSaveContext* save, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CScenseSavDialog>())
{
    m_context = context;
    m_save = save;
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1159, &QPushButton::clicked, this, &CScenseSavDialog::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);

    // In upper platform mode the id follows the platform's own count: with 3 scenes listed the new
    // one gets 4. Otherwise the scene store is searched.
    const int id = m_save->UpperPlatformMode() ? m_save->PlatformSceneCount(m_context->CurrentPanel()) + 1
                                                  : GetFreeSceneId();
    IdEdit()->setText(QString::number(id));
    // Id 0 stands for "no free id". The save button is disabled so that a click cannot start a
    // save under 0, and the title tells the operator why.
    if (id == 0) {
        SaveButton()->setEnabled(false);
        const int language = m_context->LanguageIndex();
        setWindowTitle(language > 1    ? QStringLiteral("Reach to Maximun Layout Count.")
                       : language == 1 ? QStringLiteral("達到最大的預案數量.")
                                       : QStringLiteral("达到最大的预案数量."));
    }
}

CScenseSavDialog::~CScenseSavDialog() = default;

int CScenseSavDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int CScenseSavDialog::GetFreeSceneId() const
{
    CSceneStore& store = m_context->Store();
    // Both conditions are needed for a search in the shown group; processor type 0 searches group
    // 0 even if the store supports group scenes.
    const bool perGroup = m_context->ProcessorType() != 0 && store.IsGroupSceneSupported();
    return store.FindFreeId(perGroup ? m_context->GroupShown(m_context->CurrentPanel()).Index() : 0);
}

QLineEdit* CScenseSavDialog::IdEdit() const
{
    return m_ui->id1193;
}

QLineEdit* CScenseSavDialog::NameEdit() const
{
    return m_ui->id1194;
}

QPushButton* CScenseSavDialog::SaveButton() const
{
    return m_ui->id1159;
}

void CScenseSavDialog::OnOK()
{
    const int id = IdEdit()->text().toInt();
    const QString name = NameEdit()->text();
    // Refused here, as the Scenes page's name dialog refuses it, before the processor is given it.
    if (const XmlStoreValueFault fault = StoreValueRule(name.toStdString()); fault != XmlStoreValueFault::None) {
        // The dialog stays open with the name still in the edit, so it can be corrected and saved
        // again.
        ShowPrompt(StoreValueRefusalText(fault));
        NameEdit()->setFocus();
        return;
    }
    int outId = 0;
    if (!m_context->SaveSceneToDevice(id, name, &outId, 1)) {
        CAlarmInfo box(this);
        box.SetText(LoadResourceString(kSaveFailedText));
        box.DoModal();
        // A refused save ends the dialog as a cancel, before StoreOnClient has touched the
        // client's stores.
        reject();
        return;
    }
    StoreOnClient(id, name);
    accept();
}

void CScenseSavDialog::StoreOnClient(int sceneId, const QString& name)
{
    const int type = m_context->ProcessorType();
    const int group = m_context->CurrentPanel();
    // Type 4 goes through the save context and stores nothing here in upper platform mode; a type
    // not listed stores nothing either.
    switch (type) {
    case 4:
        if (!m_save->UpperPlatformMode())
            m_save->SaveWallScene(group, sceneId, name, type);
        break;
    case 2:
    case 5:
        m_context->SaveGroupScene(group, sceneId, name, type);
        break;
    case 1:
    case 3:
        m_context->SaveOutputChannelScene(sceneId, name, type);
        break;
    default:
        break;
    }
}
