#pragma once
// An up-down control for numbers that writes its value as text into a buddy edit box. Each click
// of its up or down button adds or subtracts the delta, clamps at the ends (or wraps round with
// the wrap style) and shows the new value; releasing a button ends the scroll (EndScroll).

#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

class CNumSpinCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CNumSpinCtrl(QWidget* parent = nullptr);

    // The buddy then accepts digits only.
    void SetBuddy(QLineEdit* buddy);
    QLineEdit* GetBuddy() const;

    void SetRangeAndDelta(double min, double max, double delta);
    void GetRangeAndDelta(double& min, double& max, double& delta) const;
    // Writes the value's text into the buddy and moves the spin position to match.
    void SetValue(double value);
    // The buddy's text read as a decimal integer; 0 without a buddy.
    double GetValue() const;
    void SetDecimalPlaces(int places);
    int GetDecimalPlaces() const { return nDecimals; }
    // A printf-style format for the value; null empties it.
    void SetFormatString(const char16_t* format);
    int GetPos() const { return m_nPos; }
    int GetSteps() const { return nSteps; }
    // Past an end the value goes round to the other end instead of stopping.
    void SetWrap(bool wrap) { m_bWrap = wrap; }
    bool HasWrap() const { return m_bWrap; }

    // A click of clicks positions (positive up): the value moves by clicks deltas and is shown.
    void OnDeltaPos(int clicks);
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

    // The value's text as the buddy shows it.
    QString FormatValue(double value) const;

    QString strFormat;
    double dMin = 0.0;
    double dMax = 100.0;
    double dDelta = 1.0;
    int nSteps = 100;
    int nDecimals = -1;
    int bTrimZeros = 1;  // the formatting switch: trailing zeros of a fraction are removed
    QChar chDecimalPoint = QLatin1Char('.');

signals:
    // An up or down button was let go: the operator is done spinning for now.
    void EndScroll();

private:
    void SetPosFromValue(double value);

    QPointer<QLineEdit> m_buddy;
    int m_nPos = 0;
    bool m_bWrap = false;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

// Integer range with a step, no decimals, value 0.
void SetupNumSpinCtrl(CNumSpinCtrl* spin, int min, int max, int step);
void SetupNumSpinCtrl2(CNumSpinCtrl* spin, int min, int max, int step);
