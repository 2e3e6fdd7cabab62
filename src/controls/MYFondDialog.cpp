/*
 * Builds a font dialog from flags and keeps one colour beside the chosen font. The constructor
 * sets the options and the initial font, adds the colour list when CF_EFFECTS is given and then
 * relabels the dialog. m_crColor holds the answer whether or not the list exists: a choice in the
 * list and SetColor both write it, and GetColor returns it.
 */
#include "controls/MYFondDialog.h"

#include "app/Language.h"
#include "controls/MYColorDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPixmap>

namespace {

// The sixteen colours a font dialog's colour list has always offered, as COLORREF.
struct NamedColour {
    COLORREF colour;
    const char* simplified;
    const char* traditional;
    const char* english;
};
// Red is the low byte, so 0x0000FF is Red and 0xFF0000 is Blue.
const NamedColour kColours[] = {
    {0x000000, "黑色", "黑色", "Black"},
    {0x000080, "褐红色", "褐紅色", "Maroon"},
    {0x008000, "绿色", "綠色", "Green"},
    {0x008080, "橄榄色", "橄欖色", "Olive"},
    {0x800000, "藏青色", "藏青色", "Navy"},
    {0x800080, "紫色", "紫色", "Purple"},
    {0x808000, "深青色", "深青色", "Teal"},
    {0x808080, "灰色", "灰色", "Gray"},
    {0xC0C0C0, "银色", "銀色", "Silver"},
    {0x0000FF, "红色", "紅色", "Red"},
    {0x00FF00, "黄绿色", "黃綠色", "Lime"},
    {0x00FFFF, "黄色", "黃色", "Yellow"},
    {0xFF0000, "蓝色", "藍色", "Blue"},
    {0xFF00FF, "紫红色", "紫紅色", "Fuchsia"},
    {0xFFFF00, "水绿色", "水綠色", "Aqua"},
    {0xFFFFFF, "白色", "白色", "White"},
};

QPixmap Swatch(COLORREF colour)
{
    QPixmap swatch(16, 12);
    swatch.fill(ColorrefToQColor(colour));
    return swatch;
}

}  // namespace

CMYFondDialog::CMYFondDialog(const QFont& initial, unsigned flags, QWidget* parent) : QFontDialog(parent)
{
    // A native dialog would have no Qt widgets or layout to put the colour list into.
    QFontDialog::FontDialogOptions options = QFontDialog::DontUseNativeDialog;
    if (flags & CF_TTONLY)
        options |= QFontDialog::ScalableFonts;
    setOptions(options);
    setCurrentFont(initial);
    if (flags & CF_EFFECTS)
        AddColorList();
    RelabelFontDialog(this);
}

void CMYFondDialog::AddColorList()
{
    m_pColors = new QComboBox(this);
    for (const NamedColour& c : kColours)
        m_pColors->addItem(Swatch(c.colour), LanguageText(c.simplified, c.traditional, c.english), c.colour);
    // Connected after filling, because adding the first item to an empty list selects it and emits
    // the signal.
    connect(m_pColors, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_crColor = m_pColors->itemData(index).toUInt();
    });
    auto* label = new QLabel(QStringLiteral("&Color:"), this);
    label->setBuddy(m_pColors);
    // Beside strike-out and underline, where the colour of a font's effects belongs.
    QGroupBox* effects = nullptr;
    // The last group box with a layout and at least two buttons counts as the effects; without one
    // the controls go into the dialog's own layout.
    for (QGroupBox* group : findChildren<QGroupBox*>())
        if (group->layout() && group->findChildren<QAbstractButton*>().size() >= 2)
            effects = group;
    QLayout* target = effects ? effects->layout() : layout();
    target->addWidget(label);
    target->addWidget(m_pColors);
}

void CMYFondDialog::SetColor(COLORREF colour)
{
    m_crColor = colour;
    if (!m_pColors)
        return;
    int index = m_pColors->findData(colour);
    // A colour outside the table gets its own entry, the first such at index 16; asking for it
    // again finds that entry.
    if (index < 0) {
        m_pColors->addItem(Swatch(colour), LanguageText("自定义", "自定義", "Custom"), colour);
        index = m_pColors->count() - 1;
    }
    m_pColors->setCurrentIndex(index);
}

COLORREF CMYFondDialog::GetColor() const
{
    return m_crColor;
}
