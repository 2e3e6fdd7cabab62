/*
 * Turns button presses into steps of a number kept as text in a buddy line edit. The text is the
 * value: GetValue parses it, OnDeltaPos moves and limits it, and SetValue writes it back through
 * FormatValue. The spin position is derived from the value and the range and does not feed back
 * into the value. Without a buddy a press changes nothing.
 */
#include "controls/NumSpinCtrl.h"

#include "ui/SpinButtonCtrl.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

CNumSpinCtrl::CNumSpinCtrl(QWidget* parent) : QWidget(parent)
{
    MakeSpinArrows(this, &m_up, &m_down);
    for (QToolButton* b : {m_up, m_down}) {
        connect(b, &QToolButton::released, this, [this, b] {
            // Auto-repeat releases the button between repeats; only the real release ends the scroll.
            if (!b->isDown())
                emit EndScroll();
        });
    }
    // A press steps at once (and each auto-repeat presses again), so the value is shown before the
    // release ends the scroll.
    connect(m_up, &QToolButton::pressed, this, [this] { OnDeltaPos(1); });
    connect(m_down, &QToolButton::pressed, this, [this] { OnDeltaPos(-1); });
    SetRangeAndDelta(dMin, dMax, dDelta);
}

void CNumSpinCtrl::SetBuddy(QLineEdit* buddy)
{
    m_buddy = buddy;
    if (buddy) {
        // The validator limits typing; setText bypasses it, so SetValue can still show a sign or a
        // decimal point.
        static const QRegularExpression digits(QStringLiteral("[0-9]*"));
        buddy->setValidator(new QRegularExpressionValidator(digits, buddy));
    }
    SetRangeAndDelta(dMin, dMax, dDelta);
}

void CNumSpinCtrl::OnDeltaPos(int clicks)
{
    if (!m_buddy || clicks == 0)
        return;
    double value = GetValue() + clicks * dDelta;
    // Values keep to multiples of the delta's whole part; a delta below 1 has none to keep to.
    const long long step = static_cast<long long>(dDelta);
    if (step != 0 && static_cast<long long>(value) % step != 0)
        value += 1.0;
    if (clicks < 0) {
        // A tolerance relative to the value, and at least 1e-9, keeps rounding noise at a limit
        // from counting as past it.
        const double eps = std::max(std::fabs(1e-9 * std::max(value, dMin)), 1e-9);
        if (dMin - value > eps)
            value = m_bWrap ? dMax : dMin;
    } else {
        // With a maximum of 100 the tolerance is about 1e-7. A step from 100 to 101 stops at 100,
        // or with wrap goes to dMin itself, not to a remainder beyond it.
        const double eps = std::max(std::fabs(1e-9 * std::max(value, dMax)), 1e-9);
        if (value - dMax > eps)
            value = m_bWrap ? dMin : dMax;
    }
    SetValue(value);
}

QLineEdit* CNumSpinCtrl::GetBuddy() const
{
    return m_buddy.data();
}

void CNumSpinCtrl::SetRangeAndDelta(double min, double max, double delta)
{
    dMin = min;
    dMax = max;
    dDelta = delta;
    // Without a delta there are no steps to count; the new limits are stored, while nSteps and the
    // position stay as they were.
    if (delta == 0.0)
        return;
    // The count is capped: 0 to 100000 by 1 gives 32767 steps, so one position then stands for
    // several values.
    const double steps = std::fabs((max - min) / delta);
    nSteps = steps > 32767.0 ? 32767 : static_cast<int>(steps);
    SetPosFromValue(GetValue());
}

void CNumSpinCtrl::GetRangeAndDelta(double& min, double& max, double& delta) const
{
    min = dMin;
    max = dMax;
    delta = dDelta;
}

void CNumSpinCtrl::SetValue(double value)
{
    if (!m_buddy)
        return;
    // Nothing is clamped here: 250 in a range of 0 to 100 is shown as 250, and just the position
    // is limited.
    m_buddy->setText(FormatValue(value));
    SetPosFromValue(value);
}

double CNumSpinCtrl::GetValue() const
{
    if (!m_buddy)
        return 0.0;
    // Read as a decimal integer: an optional sign and the leading digits.
    const QString t = m_buddy->text().trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    double v = 0.0;
    // Stops at the first character that is not a digit: 12.5 reads as 12, and an empty text as 0.
    while (i < t.size() && t[i].isDigit())
        v = v * 10.0 + t[i++].digitValue();
    return negative ? -v : v;
}

void CNumSpinCtrl::SetDecimalPlaces(int places)
{
    nDecimals = places;
}

void CNumSpinCtrl::SetFormatString(const char16_t* format)
{
    strFormat = format ? QString::fromUtf16(format) : QString();
}

void CNumSpinCtrl::SetPosFromValue(double value)
{
    if (dMin == dMax)
        return;
    // Scales the value to 0..nSteps and rounds to the nearest position: 0 to 100 by 30 has 3
    // steps, and 50 gives 1.5 + 0.5, which is position 2.
    if (value < dMin)
        m_nPos = 0;
    else if (value > dMax)
        m_nPos = nSteps;
    else
        m_nPos = static_cast<int>(nSteps * (value - dMin) / (dMax - dMin) + 0.5);
}

QString CNumSpinCtrl::FormatValue(double value) const
{
    char buf[128];
    // A format string overrides nDecimals and bTrimZeros. It is given a double, so its conversion
    // must be one for doubles.
    if (!strFormat.isEmpty()) {
        const QByteArray fmt = strFormat.toLatin1();
        std::snprintf(buf, sizeof buf, fmt.constData(), value);
        return QString::fromLatin1(buf);
    }
    std::snprintf(buf, sizeof buf, "%g", value);
    if (nDecimals == -1)
        return QString::fromLatin1(buf);
    // The %g result decides between plain and exponent notation; the value is then formatted again
    // in that notation, with 3 places by %.3f or %.3e.
    const bool exponent = std::strchr(buf, 'e') != nullptr;
    char fmt[32];
    std::snprintf(fmt, sizeof fmt, exponent ? "%%.%de" : "%%.%df", nDecimals);
    std::snprintf(buf, sizeof buf, fmt, value);
    QString text = QString::fromLatin1(buf);
    if (!bTrimZeros || !text.contains(chDecimalPoint))
        return text;
    auto trim = [this](QString s) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        while (s.endsWith(chDecimalPoint))
            s.chop(1);
        return s;
    };
    // The zeros to trim are the mantissa's: 1.500e+10 becomes 1.5e+10, and the exponent keeps its
    // own zero.
    if (exponent) {
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        return trim(text.left(e)) + text.mid(e);
    }
    return trim(text);
}

void SetupNumSpinCtrl(CNumSpinCtrl* spin, int min, int max, int step)
{
    if (!spin)
        return;
    spin->SetDecimalPlaces(0);
    spin->bTrimZeros = 0;
    spin->SetRangeAndDelta(min, max, step);
    spin->SetDecimalPlaces(0);
    spin->SetFormatString(nullptr);
    spin->SetValue(0);
}

void SetupNumSpinCtrl2(CNumSpinCtrl* spin, int min, int max, int step)
{
    SetupNumSpinCtrl(spin, min, max, step);
}
