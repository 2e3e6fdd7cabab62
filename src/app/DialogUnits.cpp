#include "app/DialogUnits.h"

#include "app/ControlId.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace {

int MulDivRound(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product >= 0 ? product + denominator / 2 : product - denominator / 2) / denominator);
}

// A combo box's field is as high as one line of its font, whatever height the template gives the
// box (as the dialog manager sizes a combo box's selection field by its font): a lower one would
// cut the descenders of its text. The box grows downwards, its top staying in line.
void FitComboFieldToFont(QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = QRect(QPoint(0, 0), combo->size());
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int missing = QFontMetrics(combo->font()).height() - field.height();
    if (missing > 0)
        combo->resize(combo->width(), combo->height() + missing);
}

// Fits the box again whenever it takes another font or style: a form put into a bar takes the
// bar's font after its template was measured.
class CComboFieldFit : public QObject {
public:
    explicit CComboFieldFit(QComboBox* combo) : QObject(combo), m_combo(combo)
    {
        combo->installEventFilter(this);
        FitComboFieldToFont(combo);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_combo && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            FitComboFieldToFont(m_combo);
        return false;
    }

private:
    QComboBox* m_combo;
};

}  // namespace

QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height)
{
    const QFontMetrics metrics(font);
    // The average width of the 52 letters, rounded, as the dialog manager measures a font.
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int baseX = qMax(1, (letters / 26 + 1) / 2);
    const int baseY = qMax(1, metrics.height());
    return QRect(MulDivRound(x, baseX, 4), MulDivRound(y, baseY, 8), MulDivRound(width, baseX, 4),
                 MulDivRound(height, baseY, 8));
}

void ApplyDialogTemplate(QWidget* dialog)
{
    static const QRegularExpression idName(QStringLiteral("^id(\\d+)$"));
    const QFont font = dialog->font();
    const auto pixels = [&font](const QRect& units) {
        return DialogUnitsToPixels(font, units.x(), units.y(), units.width(), units.height());
    };
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setGeometry(pixels(child->geometry()));
        if (auto* combo = qobject_cast<QComboBox*>(child))
            new CComboFieldFit(combo);
    }
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        const QRegularExpressionMatch match = idName.match(control->objectName());
        if (match.hasMatch())
            SetDlgCtrlID(control, match.captured(1).toInt());
    }
    dialog->resize(pixels(QRect(QPoint(0, 0), dialog->size())).size());
}
