#pragma once
// A category of the ribbon: one tab and the panels shown under it while it is active. It holds
// the 16x16 and 32x32 image strips its elements take their images from.

#include "ui/ImageStrip.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CRibbonBar;
class CRibbonElement;
class CRibbonPanel;

class CRibbonCategory : public QWidget {
    Q_OBJECT
public:
    CRibbonCategory(CRibbonBar* bar, const QString& name, const CImageStrip& smallImages,
                    const CImageStrip& largeImages, bool bTabVisible = true);

    QString GetName() const { return m_strName; }
    void SetName(const QString& name);
    // The ribbon's own hidden category has no tab and cannot be activated.
    bool IsTabVisible() const { return m_bTabVisible; }

    // Appends a panel and returns it; the category owns it.
    CRibbonPanel* AddPanel(const QString& name, const QIcon& icon = QIcon());
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    // Null for an index outside the list.
    CRibbonPanel* GetPanel(int index) const;
    int GetPanelIndex(const CRibbonPanel* panel) const;
    bool RemovePanel(int index);
    void RemoveAllPanels();

    // The first element with the id on any panel; null when there is none.
    CRibbonElement* FindByID(uint id) const;
    void GetElementsByID(uint id, QList<CRibbonElement*>& elements) const;

    const CImageStrip& GetImages(bool bLarge) const { return bLarge ? m_largeImages : m_smallImages; }
    CRibbonBar* GetParentRibbonBar() const { return m_pBar; }
    // The category's rectangle in the coordinates of its ribbon bar.
    QRect GetRect() const;

    // Lays the panels out now in the category's width; panels that do not fit side by side
    // make every panel compact.
    void RecalcLayout();
    // Lays out later (once) when elements were added or changed.
    void ScheduleLayout();
    bool IsCompact() const { return m_bCompact; }

    bool IsRemoved() const { return m_bRemoved; }
    void MarkRemoved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CRibbonBar* m_pBar;  // the bar owns the category
    QString m_strName;
    CImageStrip m_smallImages;
    CImageStrip m_largeImages;
    bool m_bTabVisible;
    QList<CRibbonPanel*> m_panels;
    bool m_bLayoutDirty = true;
    bool m_bLayoutQueued = false;
    bool m_bCompact = false;
    bool m_bRemoved = false;
};
