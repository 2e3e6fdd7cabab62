/*
 * Paints a non-editable combo box with its current text fitted to the edit field. Painting and the
 * tool tip both rely on DisplayedText, which fits the text to the width ChromeWidth leaves.
 * Changes of text, size, font or style recompute the tip.
 */
#include "ui/NameComboBox.h"

#include "ui/FittedText.h"

#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

CNameComboBox::CNameComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentTextChanged, this, &CNameComboBox::UpdateToolTip);
}

// For a box 150 wide with a 120 wide field and a 16 pixel icon this gives 30 + 2 + 16 + 4 = 52,
// leaving 98 for the name.
int CNameComboBox::ChromeWidth(const QSize& size) const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), size);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The style draws the label a pixel in from each side of the field, after the item's icon.
    int chrome = size.width() - field.width() + 2;
    if (!option.currentIcon.isNull())
        chrome += option.iconSize.width() + 4;
    return chrome;
}

int CNameComboBox::TextRoom() const
{
    return width() - ChromeWidth(size());
}

QString CNameComboBox::DisplayedText() const
{
    // However narrow the box, a name never shows as nothing: its first letter and the ellipsis.
    return isEditable() ? currentText() : FittedText(currentText(), fontMetrics(), TextRoom());
}

void CNameComboBox::paintEvent(QPaintEvent* event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        // The label is drawn in the ButtonText colour, so the placeholder's brush is put there.
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    } else {
        option.currentText = DisplayedText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CNameComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    UpdateToolTip();
}

void CNameComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // Either change can alter the text's width or the field's, so a name may start or stop
    // fitting.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateToolTip();
}

void CNameComboBox::UpdateToolTip()
{
    // An empty string removes the tip.
    setToolTip(DisplayedText() == currentText() ? QString() : currentText());
}
