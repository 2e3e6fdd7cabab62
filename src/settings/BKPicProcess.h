#pragma once
// "屏幕底图进度：": 24-bit bitmaps chosen one by one and uploaded into the processor's picture
// memory, with a progress bar and the time the upload has taken.
//
// The processor library reports the upload from its own thread; the report is only posted to this
// dialog, whose widgets the user-interface thread alone touches. While an upload runs, OK, Cancel,
// Escape and the close box do nothing, so the dialog outlives the upload it shows; the report is
// withdrawn before the dialog goes. A failed upload says so in the caption, whatever failed.

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class CBKPicProcess;
}

class CXListCtrl;

class CBKPicProcess : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 396 };

    explicit CBKPicProcess(QWidget* parent = nullptr);
    ~CBKPicProcess() override;

    // Where "增加位图文件" gets its file (empty: none chosen). The default is a file-open dialog of
    // bitmaps; tests put their own in place.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static void SetFileChooser(FileChooser chooser);
    // Called when an upload failed on a link that no longer answers (none: nobody is told).
    void SetLinkLostHandler(std::function<void()> handler) { m_linkLost = std::move(handler); }

    CXListCtrl* List() const;
    QWidget* GetDlgItem(int id) const;
    bool Transferring() const { return m_bTransferring; }

    void OnAddFile();
    void OnReset();
    void OnUpload();
    // A report of the upload, on the user-interface thread.
    void OnProgress(int nFinished, unsigned long ulCurrent, unsigned long ulTotal, float fSeconds);

    // The elapsed time as edit 1578 shows it: "%02d:%02d:%02d" of the whole seconds.
    static QString ElapsedText(float fSeconds);

    void reject() override;

private:
    static void TransferCallback(int nFinished, unsigned long ulCurrent, unsigned long ulTotal, float fSeconds,
                                 void* pUser);
    void SetButtonsEnabled(bool bEnabled);
    // "底图文件传输失败!", and the link handler when the processor no longer answers.
    void ShowUploadFailure();

    std::unique_ptr<Ui::CBKPicProcess> ui;
    bool m_bTransferring = false;
    bool m_bCallbackSet = false;
    std::function<void()> m_linkLost;
};
