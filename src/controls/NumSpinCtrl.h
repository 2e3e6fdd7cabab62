#pragma once
// An up-down control for numbers that writes its value as text into a buddy edit box.

#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;

class CNumSpinCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CNumSpinCtrl(QWidget* parent = nullptr);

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

private:
    void SetPosFromValue(double value);

    QPointer<QLineEdit> m_buddy;
    int m_nPos = 0;
};
