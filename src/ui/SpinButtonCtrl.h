#pragma once
// The up-down arrows beside a number box: a click moves the position one step within the range
// and writes it into the buddy box as decimal text. The box stays an ordinary edit, so the
// operator may type anything into it; the position is read back from its text.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

class QToolButton;

// Puts an up and a down arrow button, one above the other, filling owner; both repeat while held
// and take no focus. Shared by the spin controls.
void MakeSpinArrows(QWidget* owner, QToolButton** up, QToolButton** down);

class CSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy);
    QLineEdit* GetBuddy() const { return m_buddy; }

    // The range may run either way (lower above upper) as the arrows count.
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    // Moves to pos, brought into the range, and writes it into the buddy; the position before.
    int SetPos32(int pos);
    // The buddy's number brought into the range (and kept as the position). A box without a
    // number keeps the position it had. *pError (when given) is true unless the box holds a
    // number inside the range.
    int GetPos32(bool* pError = nullptr) const;

signals:
    // An arrow moved the position (not SetPos32).
    void positionChanged(int pos);

private:
    void Step(int delta);
    int Clamp(int value) const;

    QPointer<QLineEdit> m_buddy;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    mutable int m_nPos = 0;
};

// The leading decimal number of a box's text after blanks ("12abc" is 12); 0 when there is none,
// and the nearest int for one beyond its range.
int DecimalTextValue(const QString& text, bool* pOk = nullptr);
