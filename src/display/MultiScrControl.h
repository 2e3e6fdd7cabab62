#pragma once
// "多屏幕属性": the link of each of the four screen groups to its screens, as the display-wall
// plug-in keeps it. Per group: enabled or not, network (IP and port) or serial (COM port and
// rate), through the processor's serial loop-out, and whether the wall view shows the screen
// names. OK hands every group's record to the plug-in and updates the power links and the
// screen-name flags; the caller saves the controller file. "高级" runs the large-screen settings
// panel of the group and, on its OK, writes the group's interval and its protocol's section; what
// a file does not take is put back as the panel found it, and told.

#include "display/MultiScrLinks.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>

namespace Ui {
class CMultiScrControl;
}
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// What the dialog needs of the main frame.
class IMultiScrControlContext {
public:
    virtual ~IMultiScrControlContext() = default;
    // The names of the machine's serial ports ("COM%d", ascending).
    virtual QStringList ComPortNames() const = 0;
    virtual int Controller() const = 0;
    // The current controller's address, given to groups on the loop-out.
    virtual tagLoopOutAddress ControllerAddress() const = 0;
    // Writes g_bShowScreenName to the settings file; false, told to the operator, when the file
    // did not take them.
    virtual bool SaveScreenNames() = 0;
    // Runs the large-screen settings panel for the group; its result.
    virtual int RunConfigPanel(int group, QWidget* parent) = 0;
};

class CMultiScrControl : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 420 };
    static const QStringList& BaudRates();

    explicit CMultiScrControl(IMultiScrControlContext& context, QWidget* parent = nullptr);
    ~CMultiScrControl() override;

    // Reads the four records from the plug-in and shows them with the power links and flags.
    void OnInitDialog();
    int exec() override;
    // Hands the records over; refuses, with a message, an address a record cannot hold.
    void accept() override;

    // "使能" of the group changed; "IP:" or "COM:" clicked.
    void OnEnable(int group);
    void OnLinkKind(int group);
    // "高级": the group's large-screen settings, written back when the panel closes with OK.
    void OnAdvanced(int group);

    // The group's row as it stands.
    tagMultiScrRow Row(int group) const;

    QCheckBox* EnableBox(int group) const;
    QRadioButton* NetworkRadio(int group) const;
    QRadioButton* SerialRadio(int group) const;
    QLineEdit* IpEdit(int group) const;
    QLineEdit* PortEdit(int group) const;
    QComboBox* ComList(int group) const;
    QComboBox* BaudList(int group) const;
    QCheckBox* LoopOutBox(int group) const;
    QCheckBox* ShowNameBox(int group) const;

private:
    template <class Widget>
    Widget* Control(int firstId, int group) const;
    // Enabled: the layout of the checked radio; disabled: everything off.
    void ShowState(int group, bool enabled, bool network);

    std::unique_ptr<Ui::CMultiScrControl> m_ui;
    IMultiScrControlContext& m_context;
};
