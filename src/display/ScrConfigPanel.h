#pragma once
// The large-screen settings of one screen group: which of the offered screen protocols the group
// uses, and for that protocol how screens are numbered, whether single screens may be powered on
// and off, the group's communication interval and, per input, whether it is offered for switching
// and whether it reaches the screens through a matrix switcher (with each screen's matrix port).
// "选择" decides which protocols are offered at all and names them.
//
// OK changes the protocol table, the group's protocol and interval in memory; the opener makes
// them last. The protocol choice and the port link write their files at once, whatever OK or
// Cancel does later.

#include "app/ConfigFileRecords.h"
#include "app/PanelConfig.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <set>
#include <vector>

class CScreenProtocolOpt;
class CScrMatrixLink;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class CScrConfigPanel;
}

// What the panel needs of the main frame.
class IScrConfigPanelContext {
public:
    virtual ~IScrConfigPanelContext() = default;
    // The index of the current controller, whose operator options the protocol choice edits.
    virtual int Controller() const = 0;
    virtual tagPanelConfig PanelConfig(int group) const = 0;
    // The group's per-screen link records (matrix ports by kind), as the frame keeps them.
    virtual std::vector<tagScreenColorEntry>& ScreenLinks(int group) = 0;
    // The current controller's ScreenColor.ini.
    virtual QString ScreenColorFile() const = 0;
};

// The plain form: values set directly.
class CScrConfigPanelContext : public IScrConfigPanelContext {
public:
    int nController = 1;
    tagPanelConfig panels[4] = {};
    std::vector<tagScreenColorEntry> links[4];
    QString strScreenColorFile;

    int Controller() const override { return nController; }
    tagPanelConfig PanelConfig(int group) const override { return panels[group & 3]; }
    std::vector<tagScreenColorEntry>& ScreenLinks(int group) override { return links[group & 3]; }
    QString ScreenColorFile() const override { return strScreenColorFile; }
};

class CScrConfigPanel : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 431 };
    // Input list columns; the fifth shows the port text of a matrix-linked input.
    enum Column { kNameColumn, kSwitchColumn, kMergeColumn, kLinkColumn, kPortColumn };
    static constexpr int kMaxInterval = 10000;
    static constexpr unsigned kFirstColumnString = 1088;
    // Where the address-mode preview draws its six labels, in dialog pixels.
    static constexpr int kPreviewLeft = 250;
    static constexpr int kPreviewTop = 90;
    static constexpr int kPreviewRight = 320;
    static constexpr int kPreviewBottom = 140;

    // The context must outlive the panel.
    explicit CScrConfigPanel(IScrConfigPanelContext& context, QWidget* parent = nullptr);
    ~CScrConfigPanel() override;

    // The screen group 0..3 the panel works on; fills the panel.
    void SetGroup(int group);
    int GetGroup() const { return m_nGroup; }

    // The six preview labels of an address mode 1..4, upper row first; empty for another mode.
    static QStringList PreviewLabels(int mode);
    int GetPreviewMode() const { return m_nPreviewMode; }

    // The handlers of the controls.
    void OnProtocolChanged(int entry);
    void OnRowClicked(QTreeWidgetItem* row);
    void OnSwitchableClicked();
    void OnMatrixLinkedClicked();
    void OnPortLink();
    void OnChooseProtocols();
    void OnAddressMode(int mode);
    void accept() override;

    QComboBox* ProtocolList() const;
    QTreeWidget* InputList() const;
    QWidget* GetDlgItem(int id) const;
    // The interval the spin's box holds, within 0..10000.
    int Interval() const;
    void SetInterval(int ms);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The protocol choice and the port link run modally here; tests answer them.
    virtual int RunProtocolChoice(CScreenProtocolOpt& dialog);
    virtual int RunPortLink(CScrMatrixLink& dialog);

private:
    // Lists the offered protocols and the group protocol's settings and inputs.
    void FillPanel();
    // The protocol's power flag, address mode and input rows.
    void ShowProtocolOptions(int protocolId);
    // "%d=%d;" for each screen of the group with a port of the kind.
    QString PortText(int kind) const;
    // Writes the group's screens 1 .. rows x columns to ScreenColor.ini.
    bool SaveScreenLinks() const;
    QTreeWidgetItem* SelectedRow() const;

    std::unique_ptr<Ui::CScrConfigPanel> ui;
    IScrConfigPanelContext& m_context;
    int m_nGroup = 0;
    int m_nPreviewMode = 1;
    // Inputs whose "已经链接矩阵" the operator cleared: OK takes the port of their kind off
    // every screen of the group.
    std::set<int> m_setUnlinkedInputs;
};
