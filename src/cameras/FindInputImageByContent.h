#pragma once
// Picks an input of the preview strips by a piece of its name: the list shows the named inputs of
// the current controller in source order; typing narrows it to the names that contain the text
// (letter case counts). OK is enabled only with an entry selected, so the channel it gives is
// always one of the list's.

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

class CFindInputImageByContent : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 580 };
    static constexpr int kNameId = 2105;
    static constexpr int kListId = 2109;

    // inputs: channel and name, in source order.
    explicit CFindInputImageByContent(std::vector<std::pair<int, QString>> inputs, QWidget* parent = nullptr);

    // The channels whose name the signal-source store knows for the current controller and
    // language, with those names, in the order given.
    static std::vector<std::pair<int, QString>> NamedInputs(const std::vector<int>& channels);

    // Shows the dialog without making it modal, 500 x 400 centred on the screen.
    void ShowModeless(int show = 1);

    // The channel chosen with OK; -1 until then.
    int nFoundChannel = -1;

protected:
    void accept() override;

private:
    // The caption and the buttons' texts in the interface language.
    void SetTexts();
    void Refill();

    std::vector<std::pair<int, QString>> m_inputs;
    QLineEdit* m_pName = nullptr;
    QListWidget* m_pList = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
