#pragma once
// The keyboard settings (dialog 483 "键盘设置"): the control-keyboard bridge's configuration and
// this station's keyboard logical address.
//
// OK stores the logical address (the peer link writes it to the file), stores the settings shown
// through the bridge (the fields the dialog does not show keep the bridge's values) and restarts
// the bridge with them: closed as at exit, then opened and started.

#include "app/ConfigFileRecords.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class CKeyboardBridge;
class CKeyboardP2PLink;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace Ui {
class CKeyboardSettting;
}

class CKeyboardSettting : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 483 };

    // comPorts: the machine's serial ports (the frame's list).
    CKeyboardSettting(CKeyboardBridge& bridge, CKeyboardP2PLink& peers, const std::vector<tagComPortEntry>& comPorts,
                      QWidget* parent = nullptr);
    ~CKeyboardSettting() override;

    // The control of that id (as the form numbers them); null for none.
    QWidget* GetDlgItem(int id) const;

    // The three names of the matrix protocols in the interface language.
    static QStringList ProtocolNames(int languageIndex);

private:
    void OnInitDialog();
    void OnCheckKeyboard();
    void OnRadioKeyboardUdp();
    void OnRadioKeyboardSerial();
    void OnOK();
    void Enable(std::initializer_list<int> ids, bool enable);

    CKeyboardBridge& m_bridge;
    CKeyboardP2PLink& m_peers;
    std::vector<tagComPortEntry> m_comPorts;
    std::unique_ptr<Ui::CKeyboardSettting> m_ui;
};
