/*
 * Shows a signal source's id, name and type in a dialog and lets the name be edited. Edit is the
 * whole path for a caller: it fills a temporary dialog through SetSignal, then leaves the question
 * and the resulting name to Ask from the base class. OnInitDialog puts the stored values into the
 * form.
 */
#include "app/ChangeSignalName.h"

#include "app/Translations.h"
#include "ui_ChangeSignalName.h"

#include <QGuiApplication>
#include <QScreen>

CChangeSignalName::CChangeSignalName(QWidget* parent)
    : CNameDialog(parent), m_ui(std::make_unique<Ui::CChangeSignalName>())
{
    m_ui->setupUi(this);
    SetUpForm(m_ui->id1292, m_ui->id1, m_ui->id2);
    RetranslateOnLanguageChange(this, [this] { m_ui->retranslateUi(this); });
}

// Defined here, where the generated form class is complete, because the header only
// forward-declares it and unique_ptr needs the full type to delete it.
CChangeSignalName::~CChangeSignalName() = default;

bool CChangeSignalName::Edit(int packedId, QString* name, const QString& type, QWidget* parent)
{
    CChangeSignalName dialog(parent);
    dialog.SetSignal(packedId, *name, type, dialog.m_nFlag);
    return dialog.Ask(name);
}

void CChangeSignalName::SetSignal(int packedId, const QString& name, const QString& type, int flag)
{
    m_nId = packedId;
    m_strName = name;
    m_strType = type;
    m_nFlag = flag;
}

QString CChangeSignalName::IdText(int packedId)
{
    const unsigned v = static_cast<unsigned>(packedId);
    const unsigned low = v & 0xFF;
    if ((v >> 24) == 1)
        return QString::number(low);
    // Takes the upper 16 bits: 0x00030002 gives "3-2" and 0x00030000 gives "3".
    const QString id = QString::number(v >> 16);
    return low != 0 ? QStringLiteral("%1-%2").arg(id).arg(low) : id;
}

void CChangeSignalName::OnInitDialog()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // A source of the first kind has no type to show.
    if ((static_cast<unsigned>(m_nId) >> 24) == 1)
        m_strType.clear();
    m_ui->id1293->setText(IdText(m_nId));
    m_ui->id1292->setText(m_strName);
    m_ui->id1294->setText(m_strType);
}
