#pragma once
// The status bar under the frame: main elements from the left (text panes, separators) and
// extended elements from the right (a progress bar, for instance). Every element is added with
// a label that names it (its tooltip when it has none of its own).

#include "ui/CommandRouter.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CRibbonElement;

class CRibbonStatusBar : public QWidget {
    Q_OBJECT
public:
    // The bar's height, unless its elements need more (a large font's line).
    static constexpr int kHeight = 24;

    explicit CRibbonStatusBar(QWidget* parent = nullptr);

    void SetCommandRouter(CCommandRouter* router);
    CCommandRouter* GetCommandRouter() const { return m_pRouter; }

    // The bar owns the element from now on.
    void AddElement(CRibbonElement* element, const QString& label, bool bIsVisible = true);
    void AddExtendedElement(CRibbonElement* element, const QString& label, bool bIsVisible = true);
    void AddSeparator();
    bool RemoveElement(CRibbonElement* element);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_main.size()); }
    int GetExCount() const { return static_cast<int>(m_extended.size()); }
    // Null for an index outside the list.
    CRibbonElement* GetElement(int index) const;
    CRibbonElement* GetExElement(int index) const;
    // The label the element was added with; empty for an element of another bar.
    QString GetLabel(const CRibbonElement* element) const;
    // The first element with the id; null when there is none.
    CRibbonElement* FindByID(uint id) const;

    void RecalcLayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        CRibbonElement* element;
        QString label;
    };
    // kHeight, or more when an element needs more.
    int BarHeight() const;
    void Adopt(CRibbonElement* element, const QString& label, bool bIsVisible);

    QPointer<CCommandRouter> m_pRouter;
    QList<Item> m_main;
    QList<Item> m_extended;
    QList<int> m_separatorsX;  // lines drawn between extended elements
};
