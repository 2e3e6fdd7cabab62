#pragma once
// The small notice that tells the operator the controller went online or offline. It stays
// hidden until a text is shown in it and hides itself again two seconds later; a newer text
// keeps it up for two seconds from then.

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class COffOnlineMessage;
}

class COffOnlineMessage : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShowMs = 2000;
    static constexpr uint kHideTimer = 1;

    COffOnlineMessage();
    ~COffOnlineMessage() override;

    // Makes the notice a popup of parent (it stays over it without a frame of its own), hidden.
    // False without a parent.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }
    // Keeps the text; once created, shows it and (re)starts the hide timer.
    void ShowMessage(const QString& text);
    QString GetMessage() const;
    // Milliseconds until the notice hides; -1 while no hide is pending.
    int GetHideRemainingMs() const;

    // A tick of the notice's timer: timer 1 stops and hides it.
    void OnTimer(uint id);

private:
    std::unique_ptr<Ui::COffOnlineMessage> m_ui;
    QString m_strMessage;
    QTimer m_hideTimer;
    bool m_bCreated = false;
};
