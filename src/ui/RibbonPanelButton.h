#pragma once
// A panel of a page too wide for its ribbon, folded into one button on the page: labelled with
// the panel's name, it opens the panel itself, with every element of it, in a popup below it.
// The elements stay the panel's own, so their clicks, states and tooltips are those they have on
// the page; the panel goes back to the page when the popup closes.

#include <QPointer>
#include <QWidget>

class CRibbonCategory;
class CRibbonPanel;
class QFrame;

class CRibbonPanelButton : public QWidget {
    Q_OBJECT
public:
    CRibbonPanelButton(CRibbonCategory* category, CRibbonPanel* panel);
    ~CRibbonPanelButton() override;

    CRibbonPanel* GetPanel() const { return m_pPanel; }
    // The width the button takes to show the panel's name whole.
    int GetLayoutWidth() const;
    // The label as drawn: the panel's name, shortened with an ellipsis only when the button is
    // narrower than its name (the tooltip then holds the whole name).
    QString ShownText() const;
    // The room the label has in the button's width.
    int TextRoom() const;

    // Opens the panel under the button (a click on the button does it for the operator), kept
    // inside the window and the screen.
    void ShowPopup();
    bool IsPopupShown() const;
    QFrame* GetPopup() const { return m_pPopup; }
    // Closes the popup; the panel goes back to the page once the event loop runs.
    void ClosePopup();
    // Takes the panel back to the page now (its popup closed first).
    void ReturnPanel();
    // The tooltip holds the panel's name while the label is shortened.
    void UpdateToolTip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<CRibbonCategory> m_pCategory;
    QPointer<CRibbonPanel> m_pPanel;
    QFrame* m_pPopup = nullptr;
    bool m_bHot = false;
};
