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
class CRibbonPanelButton;

class CRibbonCategory : public QWidget {
    Q_OBJECT
public:
    CRibbonCategory(CRibbonBar* bar, const QString& name, const CImageStrip& smallImages,
                    const CImageStrip& largeImages, bool bTabVisible = true);
    ~CRibbonCategory() override;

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
    // make every panel compact, and when even the compact panels do not fit, the last ones fold
    // into buttons that open them (CRibbonPanelButton), as many as it takes, from the last.
    void RecalcLayout();
    // Lays out later (once) when elements were added or changed.
    void ScheduleLayout();
    bool IsCompact() const { return m_bCompact; }
    // How many panels, counted from the last, are folded into buttons now.
    int GetFoldedCount() const { return m_nFolded; }
    // The button a folded panel shows as on the page; null while the panel stands on the page.
    CRibbonPanelButton* GetFoldedButton(int index) const;
    // Where the panel, or the button it is folded into, lies on the page (bar coordinates).
    QRect GetPanelPlace(int index) const;
    // Closes the popup of any folded panel.
    void ClosePanelPopups();

    bool IsRemoved() const { return m_bRemoved; }
    void MarkRemoved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CRibbonPanelButton* FindButton(const CRibbonPanel* panel) const;
    CRibbonPanelButton* ButtonFor(CRibbonPanel* panel);
    void DropButton(const CRibbonPanel* panel);

    CRibbonBar* m_pBar;  // the bar owns the category
    QString m_strName;
    CImageStrip m_smallImages;
    CImageStrip m_largeImages;
    bool m_bTabVisible;
    QList<CRibbonPanel*> m_panels;
    QList<CRibbonPanelButton*> m_buttons;  // folded panels' buttons, made when first needed
    bool m_bLayoutDirty = true;
    bool m_bLayoutQueued = false;
    bool m_bCompact = false;
    int m_nFolded = 0;
    bool m_bRemoved = false;
};
