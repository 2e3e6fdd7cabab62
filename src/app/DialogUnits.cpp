#include "app/DialogUnits.h"

#include "app/ControlId.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QWidget>

namespace {

int MulDivRound(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product >= 0 ? product + denominator / 2 : product - denominator / 2) / denominator);
}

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
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setGeometry(pixels(child->geometry()));
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        const QRegularExpressionMatch match = idName.match(control->objectName());
        if (match.hasMatch())
            SetDlgCtrlID(control, match.captured(1).toInt());
    }
    dialog->resize(pixels(QRect(QPoint(0, 0), dialog->size())).size());
}
