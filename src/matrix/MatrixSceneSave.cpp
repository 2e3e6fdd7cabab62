#include "matrix/MatrixSceneSave.h"

#include "app/DialogUnits.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "matrix/MatrixManager.h"

#include "ui_MatrixSceneSave.h"

#include <QIntValidator>

namespace {

constexpr int kFirstLayout = 1;
constexpr int kLastLayout = 40;

}  // namespace

QString CMatrixSceneSave::LayoutRefusalText()
{
    return LanguageText("场景无法保存: 其文件含有其他内容, 未作改动", "場景無法儲存: 其檔案含有其他內容, 未作改動",
                        "The scene cannot be saved: its file holds other content and is left as it is");
}

CMatrixSceneSave::CMatrixSceneSave(QWidget* parent, CMatrixManager* manager)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CMatrixSceneSave>()),
      m_pManager(manager ? manager : &CMatrixManager::GetInstance())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    m_ui->id2131->setValidator(new QIntValidator(kFirstLayout, kLastLayout, this));
    m_ui->id2130->setRange(kFirstLayout, kLastLayout);
    // The spin is the edit's buddy: it shows only its arrows, the edit the number.
    m_ui->id2130->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    connect(m_ui->id2130, &QSpinBox::valueChanged, this, [this](int id) {
        if (m_ui->id2131->text() != QString::number(id))
            m_ui->id2131->setText(QString::number(id));
        ShowStoredName(id);
    });
    connect(m_ui->id2131, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int id = text.toInt(&ok);
        if (ok && id >= kFirstLayout && id <= kLastLayout && id != m_ui->id2130->value()) {
            m_ui->id2130->setValue(id);  // shows the name
            return;
        }
        // A number outside the range names no layout; the spin keeps the last one.
        ShowStoredName(ok && id == m_ui->id2130->value() ? id : 0);
    });
    connect(m_ui->id2121, &QPushButton::clicked, this, &CMatrixSceneSave::OnSave);
    connect(m_ui->id2122, &QPushButton::clicked, this, &CMatrixSceneSave::OnRename);
}

CMatrixSceneSave::~CMatrixSceneSave() = default;

void CMatrixSceneSave::OnInitDialog()
{
    m_nLayoutCount = static_cast<int>(m_pManager->GetLayoutNames(m_nMatrixId).size());
    m_ui->id2130->setValue(kFirstLayout);
    m_ui->id2131->setText(QString::number(kFirstLayout));
    ShowStoredName(kFirstLayout);
}

int CMatrixSceneSave::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CMatrixSceneSave::ShowStoredName(int id)
{
    m_ui->id1200->clear();
    for (const tagMatrixLayoutName& name : m_pManager->GetLayoutNames(m_nMatrixId)) {
        if (name.nSceneId == id) {
            m_ui->id1200->setText(name.strName);
            return;
        }
    }
}

// The name is trimmed before it is tested: a name of blanks would be stored empty and dropped
// when the names are next read, leaving a layout nobody can find by name.
void CMatrixSceneSave::OnSave()
{
    const QString name = GetName().trimmed();
    if (name.isEmpty())
        return;
    const int id = GetLayoutId();
    // A layout its file did not take is not named, and the dialog stays open: a file of someone
    // else's is told here, a copy that failed in the status bar with what became of the layout.
    XmlStoreValueFault fault = XmlStoreValueFault::None;
    if (!m_pManager->SaveLayoutAs(id, &fault)) {
        if (fault != XmlStoreValueFault::None)
            ShowPrompt(LayoutRefusalText());
        return;
    }
    m_pManager->SetLayoutName(m_nMatrixId, id, name);
    accept();
}

void CMatrixSceneSave::OnRename()
{
    const QString name = GetName();
    if (name.isEmpty())
        return;
    m_pManager->SetLayoutName(m_nMatrixId, GetLayoutId(), name);
    accept();
}

int CMatrixSceneSave::GetLayoutId() const
{
    return m_ui->id2130->value();
}

void CMatrixSceneSave::SetLayoutId(int id)
{
    m_ui->id2131->setText(QString::number(id));
    if (m_ui->id2130->value() == id)
        ShowStoredName(id);
    else
        m_ui->id2130->setValue(id);
}

QString CMatrixSceneSave::GetName() const
{
    return m_ui->id1200->text();
}

void CMatrixSceneSave::SetName(const QString& name)
{
    m_ui->id1200->setText(name);
}
