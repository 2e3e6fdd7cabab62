#pragma once
// A text pane of the status bar. Its width follows its text, or the wider "almost largest"
// text when one is given, so the bar does not jump while the text changes. A pane that is not
// static sends its id when clicked. A pane the bar gives less room than its text shows it
// shortened with an ellipsis; its tooltip wraps no narrower than the pane (or half the screen,
// when that is less), so a long text reads whole there.

#include "ui/RibbonElement.h"

#include <QStringList>

class CRibbonStatusPane : public CRibbonElement {
    Q_OBJECT
public:
    CRibbonStatusPane(uint id, const QString& text, bool bIsStatic = true,
                      const QString& almostLargeText = QString());

    void SetAlmostLargeText(const QString& text);
    QString GetAlmostLargeText() const { return m_strAlmostLarge; }
    bool IsStatic() const { return m_bIsStatic; }

    QSize GetLayoutSize(bool bCompact) const override;
    QSize sizeHint() const override;
    // Parts of the text that may be shortened in their middle before the text is (a file's path in
    // a sentence): a text too wide for the pane gives up these first, so that the words around
    // them read whole. A part the text does not hold is passed over.
    void SetShortenableParts(const QStringList& parts);
    // The text as the pane draws it at its width: whole; else with its shortenable parts
    // shortened in the middle, as far as needed; and what still does not fit shortened at its
    // end with an ellipsis.
    QString ShownText() const;
    int GetToolTipLeastWidth() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_strAlmostLarge;
    QStringList m_shortenable;
    bool m_bIsStatic;
};
