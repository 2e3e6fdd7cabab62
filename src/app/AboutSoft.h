#pragma once
// "About Software": the logo at the top left and, beside it, the producer text and the copyright
// text with the version, from licenses\About.txt, version.txt and licenses\SoftwareLogo.bmp (else
// .png) of the program folder. Without a logo it keeps its template's layout.

#include <QDialog>
#include <QImage>

#include <memory>

class QTimer;

namespace Ui {
class CAboutSoft;
}

class CAboutSoft : public QDialog {
    Q_OBJECT
public:
    explicit CAboutSoft(QWidget* parent = nullptr);
    ~CAboutSoft() override;

    // Fills the texts, loads the logo and starts the layout timer.
    void OnInitDialog();
    int exec() override;
    // The layout timer (100): once, lays the window out around the logo.
    void OnTimer(int nIDEvent);

    const QImage& Logo() const { return m_logo; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::CAboutSoft> m_ui;
    QImage m_logo;
    QTimer* m_pTimer;
};
