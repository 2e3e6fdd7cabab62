#pragma once
// Base of everything placed on a ribbon panel or on the status bar: a command id, a text, a
// tooltip with title and description, and the enabled and checked state the update handlers
// set. Elements are created without a parent and handed to a panel or a bar, which owns them.

#include "ui/CmdUI.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class CRibbonCategory;
class CRibbonPanel;

class CRibbonElement : public QWidget {
    Q_OBJECT
public:
    // Heights the panels lay their elements out on: three small rows or one large column.
    static constexpr int kRowHeight = 22;
    static constexpr int kRows = 3;
    static constexpr int kLargeHeight = kRowHeight * kRows;
    // A large element's label starts below its 32-pixel image.
    static constexpr int kLargeLabelTop = 37;
    // The height of a large element at a font: its image and two lines of label, and never less
    // than three rows. The bars' default fonts are taller than the rows were made for, and a
    // label cut to its first line reads as a different command.
    static int LargeHeight(const QFontMetrics& fm);

    explicit CRibbonElement(uint id = 0, const QString& text = QString());

    uint GetID() const { return m_nID; }
    void SetID(uint id) { m_nID = id; }

    QString GetText() const { return m_strText; }
    virtual void SetText(const QString& text);

    // The tooltip shows the title in bold and the description below it; the title is the
    // element's text until one is set.
    void SetToolTipText(const QString& title);
    QString GetToolTipText() const;
    void SetDescription(const QString& description);
    QString GetDescription() const { return m_strDescription; }

    bool IsChecked() const { return m_bChecked; }
    void SetChecked(bool bChecked);

    // The result of the id's update handler. An element greys when its id has no handler at
    // all, unless it is told otherwise (status bar panes show their text regardless).
    virtual void ApplyCmdUI(const CCmdUI& state);
    void SetDisableIfNoHandler(bool bDisable) { m_bDisableIfNoHandler = bDisable; }
    bool GetDisableIfNoHandler() const { return m_bDisableIfNoHandler; }

    // A large element fills a whole column of its panel; others take one row of three.
    virtual bool IsLarge() const { return false; }
    // Size on the panel; compact asks a large element to take one row.
    virtual QSize GetLayoutSize(bool bCompact) const;
    virtual void SetCompact(bool bCompact) { m_bCompact = bCompact; }
    bool IsCompact() const { return m_bCompact; }

    CRibbonPanel* GetParentPanel() const { return m_pPanel; }
    CRibbonCategory* GetParentCategory() const;
    void SetParentPanel(CRibbonPanel* panel) { m_pPanel = panel; }

    // An element taken off its bar lives on until the event loop deletes it (a handler or a menu
    // of it may still be running); it takes no more part in finding, routing and updates.
    bool IsRemoved() const { return m_bRemoved; }
    virtual void MarkRemoved();

    QSize sizeHint() const override;
    // The icon its tooltip shows; none unless the element has a picture.
    virtual QPixmap GetToolTipIcon() const { return QPixmap(); }
    // The narrowest its tooltip's texts wrap at, in pixels; 0: as the tooltip's kind has it.
    virtual int GetToolTipLeastWidth() const { return 0; }

protected:
    // The help event shows the program's own tooltip (CTooltipManager) for a ribbon or a
    // status-bar element.
    bool event(QEvent* event) override;
    // The element's size changed: its panel or bar lays it out again, even while hidden.
    void RequestLayout();
    // A click: closes the popup of a minimised ribbon, then sends the command to the router.
    void NotifyCommand(uint id);
    // Closes the popup in which a minimised ribbon shows the element's category.
    void CloseBarPopup();
    // The text's mnemonic ampersands removed.
    QString DisplayText() const;

private:
    void UpdateToolTip();

    uint m_nID = 0;
    QString m_strText;
    QString m_strToolTip;
    QString m_strDescription;
    bool m_bChecked = false;
    bool m_bCompact = false;
    bool m_bRemoved = false;
    bool m_bDisableIfNoHandler = true;
    CRibbonPanel* m_pPanel = nullptr;  // the panel is the element's parent widget
};
