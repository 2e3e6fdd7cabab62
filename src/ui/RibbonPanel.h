#pragma once
// A panel of a ribbon category: a caption at the bottom and its elements laid out in columns,
// a large element per column or up to three small ones. When its category is too narrow for
// every panel, large elements take a row each (compact layout).

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QFontMetrics>
#include <QWidget>

class CRibbonCategory;
class CRibbonElement;

class CRibbonPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopMargin = 3;
    static constexpr int kCaptionHeight = 18;

    CRibbonPanel(CRibbonCategory* category, const QString& name, const QIcon& icon = QIcon());

    QString GetName() const { return m_strName; }
    void SetName(const QString& name);
    QIcon GetIcon() const { return m_icon; }

    // Appends an element; the panel owns it from now on. Returns the element.
    CRibbonElement* Add(CRibbonElement* element);
    void AddSeparator();
    // Inserts before index (appends when index is outside the list).
    CRibbonElement* Insert(CRibbonElement* element, int index);
    // Takes the element at index off the panel; it is deleted by the event loop.
    bool Remove(int index);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    // Null for an index outside the list.
    CRibbonElement* GetElement(int index) const;
    int GetIndex(const CRibbonElement* element) const;
    // The first element with the id; null when there is none.
    CRibbonElement* FindByID(uint id) const;
    void GetElementsByID(uint id, QList<CRibbonElement*>& elements) const;

    CRibbonCategory* GetParentCategory() const { return m_pCategory; }
    // The panel's rectangle in the coordinates of its ribbon bar.
    QRect GetRect() const;

    // Width the panel needs; compact lays large elements out as rows.
    int GetLayoutWidth(bool bCompact) const;
    void Relayout(bool bCompact);
    // Height of a panel, and of its caption, at the bar's font.
    static int GetLayoutHeight(const QFontMetrics& fm);
    static int GetCaptionHeight(const QFontMetrics& fm);

    void MarkRemoved();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placement {
        CRibbonElement* element;
        QRect rect;
        bool compact;
    };
    QList<Placement> Plan(bool bCompact, int* width) const;
    void ElementsChanged();

    QPointer<CRibbonCategory> m_pCategory;
    QString m_strName;
    QIcon m_icon;
    QList<CRibbonElement*> m_elements;
};
