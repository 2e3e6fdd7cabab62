#pragma once
// A drop-down list of names (scenes, layouts, inputs) that an operator typed or a device
// reported, of any length. A name the box has room for shows whole; a longer one shows its start
// with an ellipsis, and the box's tool tip holds it whole. The opened list is as wide as its
// longest name.

#include <QComboBox>

class CNameComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CNameComboBox(QWidget* parent = nullptr);

    // The current name as the box draws it: whole, or shortened with an ellipsis.
    QString DisplayedText() const;
    // What the frame, the arrow, the item's icon and the label's margins take of the width of a
    // box of that size: a name shows whole in it when it is no wider than the rest.
    int ChromeWidth(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The width the box's field leaves the current name.
    int TextRoom() const;
    // The tool tip follows the name shown: the whole name when it is shortened, else none.
    void UpdateToolTip();
};
