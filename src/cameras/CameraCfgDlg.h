#pragma once
// The camera list of the forwarding server ([CtlSet] Trans_IP and Trans_Port of the main settings
// file): "导入平台数据" asks the server for its cameras and lists them (number, name, URL and the
// remaining fields as connection information); "删除" takes the selected rows off the list. With
// forwarding switched off ([CtlSet] Trans_Select 0) both buttons are greyed. The list is shown
// only: nothing of it is stored.
//
// User-interface thread only; the import talks to the server on a worker of its own, and while it
// runs "导入平台数据" is greyed. Closing the dialog ends it.

#include "cameras/CameraListImport.h"
#include "cameras/LocalPlatform.h"

#include <QDialog>

#include <map>
#include <memory>

class QPushButton;
class QTreeWidget;

namespace Ui {
class CCameraCfgDlg;
}

// The forwarding server as the main frame's settings name it.
struct tagForwardingServer {
    int bTransSelect = 0;
    QString strTransIP;
    int nTransPort = 0;
};

class CCameraCfgDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 435 };
    enum Column { ColumnIndex, ColumnName, ColumnUrl, ColumnConnection };

    explicit CCameraCfgDlg(const tagForwardingServer& server, QWidget* parent = nullptr);
    ~CCameraCfgDlg() override;

    // Starts the import; the list shows its cameras when it ends.
    void OnImport();
    void OnDelete();
    bool IsImporting() const { return m_import.IsRunning(); }
    void done(int result) override;
    // The wait for each reply of the server (the channel's default unless set).
    void SetReplyTimeout(int ms) { m_nReplyMs = ms; }

    QTreeWidget* List() const;
    QPushButton* DeleteButton() const;
    QPushButton* ImportButton() const;

    // The platform's decoder cards, given by the opener.
    std::map<int, tagIpDecoderCard> mapDecoderCards;
    // The cameras of the last import, by request number; "删除" takes them off too.
    ForwardedCameraMap mapImportedCameras;

private:
    void RefreshList();
    void OnImportFinished(bool connected, const ForwardedCameraMap& cameras);

    std::unique_ptr<Ui::CCameraCfgDlg> ui;
    tagForwardingServer m_server;
    int m_nReplyMs;
    CForwardedCameraImport m_import;
};
