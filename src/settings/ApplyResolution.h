#pragma once
// The keep-or-revert countdown after a new output resolution: fifteen seconds to answer "保留更改"
// (IDOK) before the dialog gives the answer "恢复" (IDCANCEL) by itself; Escape is "恢复" too.

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class ApplyResolution;
}

class ApplyResolution : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 564 };
    static constexpr int kSeconds = 15;
    static constexpr int kTimerId = 11;

    explicit ApplyResolution(QWidget* parent = nullptr);
    ~ApplyResolution() override;

    // How long a second of the countdown lasts, for every dialog made after; tests give it a
    // length that never passes and tick by hand. 1000 unless set; below 1 means 1000 again.
    static void SetTickInterval(int ms);

    // One tick of timer 11: a second less, shown; below 1 the dialog ends as "恢复" does.
    void OnTimer(int nIDEvent);
    int SecondsLeft() const { return m_nSeconds; }
    // The countdown's text as it shows now.
    QString CountdownText() const;

private:
    std::unique_ptr<Ui::ApplyResolution> ui;
    QTimer* m_timer = nullptr;
    int m_nSeconds = kSeconds;
};
