#pragma once
// The small notice that tells the operator the controller went online or offline. It stays
// hidden until a text is shown in it and hides itself again two seconds later.

#include <QDialog>
#include <QTimer>

class QLabel;

class COffOnlineMessage : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShowMs = 2000;

    COffOnlineMessage();

    // Makes the notice a popup of parent (it stays over it without a frame of its own), hidden.
    // False without a parent.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }
    // Shows the text; the notice hides itself kShowMs later (a new text starts the time again).
    void ShowMessage(const QString& text);
    QString GetMessage() const;

private:
    QLabel* m_pText;
    QTimer m_hideTimer;
    bool m_bCreated = false;
};
