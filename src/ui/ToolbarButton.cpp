/*
 * Keeps a toolbar button's data, draws and measures its text, and turns it into a stream record
 * and back. Save writes the class name and schema, then lets the virtual Serialize add the fields;
 * Load reads the same order, finds the factory in the registry and has the new object read its own
 * part. A class must therefore be registered before its records are loaded.
 */
#include "ui/ToolbarButton.h"

#include "ui/UiPalette.h"

#include <QDataStream>
#include <QHash>
#include <QPainter>
#include <QWidget>

namespace {

struct ButtonClass {
    int schema = 0;
    CToolbarButton::Factory create;
};

QHash<QString, ButtonClass>& ButtonClasses()
{
    // Built on first use, so a class can register from any static initialiser; the base class is
    // there from the start.
    static QHash<QString, ButtonClass> classes{
        {QStringLiteral("CToolbarButton"), {CToolbarButton::kSchema, [] { return new CToolbarButton; }}}};
    return classes;
}

void UseRecordLayout(QDataStream& ar)
{
    ar.setByteOrder(QDataStream::LittleEndian);
    ar.setVersion(QDataStream::Qt_6_0);
}

}  // namespace

CToolbarButton::CToolbarButton(uint id, int image, const QString& text) : m_nID(id), m_iImage(image), m_strText(text)
{
}

void CToolbarButton::Serialize(QDataStream& ar, bool bStoring)
{
    if (bStoring) {
        ar << quint32(m_nID) << qint32(m_iImage) << m_strText;
        return;
    }
    // Read into locals first: a record cut short leaves the button's members as they were, and
    // Load sees the failure in the stream's status.
    quint32 id = 0;
    qint32 image = -1;
    QString text;
    ar >> id >> image >> text;
    if (ar.status() != QDataStream::Ok)
        return;
    m_nID = id;
    m_iImage = image;
    m_strText = text;
}

void CToolbarButton::CopyFrom(const CToolbarButton& src)
{
    // The rectangle, the hidden flag and the parent window belong to the button's place on its own
    // bar and are not copied.
    m_nID = src.m_nID;
    m_iImage = src.m_iImage;
    m_strText = src.m_strText;
    m_bVisible = src.m_bVisible;
}

void CToolbarButton::OnDraw(QPainter* dc, const QRect& rect, bool /*bHorz*/)
{
    if (!dc || m_strText.isEmpty())
        return;
    dc->setPen(CUiPalette::Current().clrText);
    dc->drawText(rect, Qt::AlignCenter, m_strText);
}

QSize CToolbarButton::OnCalculateSize(QPainter* dc, const QSize& sizeDefault, bool bHorz)
{
    if (!m_bVisible)
        return QSize(0, 0);
    if (m_strText.isEmpty() || (!dc && !m_pWndParent))
        return sizeDefault;
    const QFontMetrics metrics = dc ? dc->fontMetrics() : m_pWndParent->fontMetrics();
    const int text = metrics.horizontalAdvance(m_strText) + 8;
    // The text runs along the bar: 42 pixels of text with a default of 24 x 22 give 50 x 22 on a
    // horizontal bar and 24 x 50 on a vertical one.
    return bHorz ? QSize(std::max(text, sizeDefault.width()), sizeDefault.height())
                 : QSize(sizeDefault.width(), std::max(text, sizeDefault.height()));
}

void CToolbarButton::OnChangeParentWnd(QWidget* pWndParent)
{
    m_pWndParent = pWndParent;
}

void CToolbarButton::OnMove() {}

void CToolbarButton::OnSize(int /*iSize*/) {}

void CToolbarButton::OnShow(bool /*bShow*/) {}

void CToolbarButton::SetRect(const QRect& rect)
{
    m_rect = rect;
    OnMove();
}

void CToolbarButton::RegisterClass(const QString& name, int schema, Factory create)
{
    // A name registered again replaces its earlier entry.
    ButtonClasses().insert(name, ButtonClass{schema, std::move(create)});
}

void CToolbarButton::Save(QDataStream& ar, CToolbarButton& button)
{
    UseRecordLayout(ar);
    ar << button.GetRuntimeClassName().toUtf8() << qint32(button.GetSchema());
    button.Serialize(ar, true);
}

std::unique_ptr<CToolbarButton> CToolbarButton::Load(QDataStream& ar)
{
    UseRecordLayout(ar);
    QByteArray name;
    qint32 schema = 0;
    ar >> name >> schema;
    if (ar.status() != QDataStream::Ok)
        return nullptr;
    const auto found = ButtonClasses().constFind(QString::fromUtf8(name));
    // The schema must match exactly. The record carries no length, so after a refusal the stream
    // stands at the fields of the refused button.
    if (found == ButtonClasses().constEnd() || found->schema != schema)
        return nullptr;
    std::unique_ptr<CToolbarButton> button(found->create());
    button->Serialize(ar, false);
    if (ar.status() != QDataStream::Ok)
        return nullptr;
    return button;
}
