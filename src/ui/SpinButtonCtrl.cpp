/*
 * A click on an arrow runs Step, which reads the position back through GetPos32, adds one and
 * writes the result through SetPos32. The buddy's text is the leading source of the number. m_nPos
 * keeps the last good position, for a box that holds no number or a control that has no buddy.
 * DecimalTextValue does the parsing and works without a control.
 */
#include "ui/SpinButtonCtrl.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

int DecimalTextValue(const QString& text, bool* pOk)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    const qsizetype first = i;
    // The value stops at INT_MAX + 1, so a long run of digits cannot overflow; the extra one lets
    // "-2147483648" come out exactly. Digits of other scripts end the number, as subtracting '0'
    // fits only the ASCII ones.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i)
        value = std::min<long long>(value * 10 + (t[i].unicode() - '0'), static_cast<long long>(INT_MAX) + 1);
    if (pOk)
        *pOk = i > first;
    if (i == first)
        return 0;
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void MakeSpinArrows(QWidget* owner, QToolButton** up, QToolButton** down)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    *up = new QToolButton(owner);
    (*up)->setArrowType(Qt::UpArrow);
    *down = new QToolButton(owner);
    (*down)->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {*up, *down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
}

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : QWidget(parent)
{
    MakeSpinArrows(this, &m_up, &m_down);
    // Up moves towards m_nUpper: with lower 10 and upper 0 it counts down, from 5 to 4.
    connect(m_up, &QToolButton::clicked, this, [this] { Step(m_nLower <= m_nUpper ? 1 : -1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(m_nLower <= m_nUpper ? -1 : 1); });
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* buddy)
{
    m_buddy = buddy;
}

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_nPos = Clamp(m_nPos);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    lower = m_nLower;
    upper = m_nUpper;
}

int CSpinButtonCtrl::Clamp(int value) const
{
    return std::clamp(value, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

int CSpinButtonCtrl::SetPos32(int pos)
{
    const int before = m_nPos;
    m_nPos = Clamp(pos);
    if (m_buddy)
        m_buddy->setText(QString::number(m_nPos));
    return before;
}

int CSpinButtonCtrl::GetPos32(bool* pError) const
{
    bool ok = false;
    const int value = m_buddy ? DecimalTextValue(m_buddy->text(), &ok) : m_nPos;
    if (!m_buddy)
        ok = true;
    // A failed parse leaves m_nPos alone, so an emptied box still steps from its last position.
    if (ok)
        m_nPos = Clamp(value);
    // With a range of 0 to 100, "150" gives position 100 and an error.
    if (pError)
        *pError = !ok || Clamp(value) != value;
    return m_nPos;
}

void CSpinButtonCtrl::Step(int delta)
{
    const int before = GetPos32();
    SetPos32(before + delta);
    // At the end of the range the clamp undoes the step, and no signal goes out.
    if (m_nPos != before)
        emit positionChanged(m_nPos);
}
