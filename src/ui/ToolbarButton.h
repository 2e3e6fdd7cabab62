#pragma once
// A button of a toolbar (CToolBar): a command id, an image index, a text and the rectangle the bar
// gives it. It is no widget of its own; the bar draws it, sizes it and tells it when it moves,
// changes size, is shown or hidden, and when it is put on a bar window or taken off one. Kinds of
// buttons that host a window of their own (a trackbar, a combo box) override those operations.
//
// A button is saved as a record of its own: class name, schema, command id, image index and
// text, then what its class adds, all little-endian (QDataStream, Qt 6.0 layout). Loading reads
// the class name and creates the button through the class registry, so a saved layout gives back
// buttons of their own classes.
//
// User-interface thread only.

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QDataStream;
class QPainter;
class QWidget;

class CToolbarButton {
public:
    static constexpr int kSchema = 1;

    CToolbarButton() = default;
    CToolbarButton(uint id, int image, const QString& text = QString());
    virtual ~CToolbarButton() = default;
    CToolbarButton(const CToolbarButton&) = delete;
    CToolbarButton& operator=(const CToolbarButton&) = delete;

    // The name the class is saved and created under, and its schema.
    virtual QString GetRuntimeClassName() const { return QStringLiteral("CToolbarButton"); }
    virtual int GetSchema() const { return kSchema; }

    // The button's own part of the record: id, image index, text (stored, or read when loading).
    virtual void Serialize(QDataStream& ar, bool bStoring);
    // Takes over the id, image, text and visibility of another button.
    virtual void CopyFrom(const CToolbarButton& src);
    // Draws the button in its rectangle (the text, centred).
    virtual void OnDraw(QPainter* dc, const QRect& rect, bool bHorz);
    // The size the button takes on a bar, given the bar's default size and its direction.
    virtual QSize OnCalculateSize(QPainter* dc, const QSize& sizeDefault, bool bHorz);
    // Put on a bar window (or taken off one: null).
    virtual void OnChangeParentWnd(QWidget* pWndParent);
    // The bar moved the button's rectangle.
    virtual void OnMove();
    // The bar asks for a new length along it.
    virtual void OnSize(int iSize);
    // The window the button hosts, if any.
    virtual QWidget* GetHwnd() { return nullptr; }
    virtual bool IsStretchable() const { return false; }
    virtual bool HaveHotBorder() const { return true; }
    virtual void OnShow(bool bShow);

    uint GetID() const { return m_nID; }
    int GetImage() const { return m_iImage; }
    QString GetText() const { return m_strText; }
    void SetText(const QString& text) { m_strText = text; }
    QRect Rect() const { return m_rect; }
    void SetRect(const QRect& rect);
    // Visible: the bar shows the button at all. Hidden: the bar had no room for it.
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsHidden() const { return m_bIsHidden; }
    void SetHidden(bool bHidden) { m_bIsHidden = bHidden; }
    QWidget* GetParentWnd() const { return m_pWndParent; }

    // The class registry: a name, its schema and how to make an empty button of it.
    using Factory = std::function<CToolbarButton*()>;
    static void RegisterClass(const QString& name, int schema, Factory create);
    // Writes the button's record.
    static void Save(QDataStream& ar, CToolbarButton& button);
    // Reads one record: the button of its class, or null for an unknown class or schema or a record
    // cut short (nothing further is read then).
    static std::unique_ptr<CToolbarButton> Load(QDataStream& ar);

protected:
    uint m_nID = 0;
    int m_iImage = -1;
    QString m_strText;
    QRect m_rect;
    bool m_bVisible = true;
    bool m_bIsHidden = false;
    QWidget* m_pWndParent = nullptr;
};
