/*
 * Shows one scene's id and name and hands the edited name back. SetScene presets the edits and the
 * kept name, DoModal runs the dialog, and GetName reads the kept name, not the edit. The edit's
 * text reaches the kept name only through accept, once the store's value rule has passed it.
 */
#include "scenes/ModifyScence.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Prompt.h"
#include "app/StoreValueRefusal.h"

#include "ui_ModifyScence.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

CModifyScence::CModifyScence(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CModifyScence>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CModifyScence::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CModifyScence::~CModifyScence() = default;

int CModifyScence::SetScene(int id, const QString& name)
{
    m_nId = id;
    m_strName = name;
    IdEdit()->setText(QString::number(id));
    NameEdit()->setText(name);
    return 1;
}

int CModifyScence::GetName(QString& out) const
{
    out = m_strName;
    return 1;
}

int CModifyScence::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QLineEdit* CModifyScence::IdEdit() const
{
    return m_ui->id1201;
}

QLineEdit* CModifyScence::NameEdit() const
{
    return m_ui->id1200;
}

void CModifyScence::showEvent(QShowEvent* event)
{
    // The window is centred before the base class handles the show event; with no primary screen
    // it stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void CModifyScence::accept()
{
    // The name is refused here, as every store refuses a name it cannot keep whole, before the
    // processor or any file is given it; the dialog stays open for another.
    const QString typed = NameEdit()->text();
    if (const XmlStoreValueFault fault = StoreValueRule(typed.toStdString()); fault != XmlStoreValueFault::None) {
        ShowPrompt(StoreValueRefusalText(fault));
        NameEdit()->setFocus();
        return;
    }
    // Taken over only after the check, so after a cancel or a refused name GetName still gives the
    // name that SetScene preset.
    m_strName = typed;
    QDialog::accept();
}
