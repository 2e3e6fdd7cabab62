#pragma once
// The multi-device settings: the controller list in one table, a row per controller number up to
// the frame's device count, with whether it is offered, its name and its address (an IP address
// and TCP port, or "COM<n>" and a baud rate). An edited cell turns red and the caption gets " *".
// OK checks every row before anything is stored: an address that is neither a valid IP address
// nor "COM<n>", a port outside 1..65535 or a baud rate the serial settings do not offer is shown
// in red with a message, and the dialog stays open with the list unchanged.

#include <QDialog>

class CDeviceList;
class CXListCtrl;
class QPushButton;
struct tagControllerInfo;

class CKorvaths500Config : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 530, IDC_LIST = 1987 };
    enum { kColId, kColEnable, kColName, kColAddress, kColValue };

    CKorvaths500Config(CDeviceList& devices, int nDeviceCount, QWidget* parent = nullptr);

    CXListCtrl& List() const { return *m_list; }
    QPushButton* OkButton() const { return m_pOk; }

    // The row's cells stored in rec (which keeps its other fields); false when the address or the
    // number is refused, with the column at fault in *pBadColumn.
    static bool ReadRow(bool bEnable, const QString& name, const QString& address, const QString& value,
                        tagControllerInfo* rec, int* pBadColumn);

    void OnOK();

private:
    void InitColumns();
    void FillRows();
    int OnEditEnd(int nItem, int nSubItem);
    // A row nobody filled in, or one the operator emptied: never refused, and no controller.
    bool IsBlankRow(int nItem) const;

    CDeviceList& m_devices;
    int m_nDeviceCount;
    CXListCtrl* m_list = nullptr;
    QPushButton* m_pOk = nullptr;
};
