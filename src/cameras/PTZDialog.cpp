#include "cameras/PTZDialog.h"

#include <QGridLayout>

CPTZDialog::CPTZDialog(QWidget* parent) : QWidget(parent)
{
    // Directions in a 3 x 3 block, then zoom, focus and iris pairs.
    static const char* const kTexts[kButtons] = {"↖", "↑", "↗", "←", "●", "→", "↙", "↓", "↘",
                                                 "Zoom+", "Zoom-", "Focus+", "Focus-", "Iris+", "Iris-"};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < kButtons; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf8(kTexts[i]), this);
        if (i < 9)
            grid->addWidget(m_buttons[i], i / 3, i % 3);
        else
            grid->addWidget(m_buttons[i], 3 + (i - 9) / 2, (i - 9) % 2);
    }
}

void CPTZDialog::EnablePtz(int bEnable)
{
    for (QPushButton* button : m_buttons)
        button->setEnabled(bEnable != 0);
}
