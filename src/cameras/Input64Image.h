#pragma once
// The input-preview strip of one preview encoder card: pages of thumbnails of the inputs the card
// encodes (Input64Image.cpp), play and stop, and the link that receives the card's pictures.
//
// The link (Input64ImageLink.cpp, docs/preview-encoder-protocol.md): a receive thread connects to
// the card, cuts its stream into frames and queues them for the strip's slot; a render thread
// takes them from the queue. A dropped link asks the strip (a queued call, never a wait on the
// user-interface thread) to rebuild it while the strip plays. Stopping shuts the socket down and
// joins both threads; neither needs the user-interface thread to end.

#include "app/Threads.h"
#include "cameras/PreviewFrame.h"
#include "cameras/PreviewStripLayout.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

class CImageDisplayEx;
class CInput64Image;
class QLabel;
namespace Ui {
class CInput64Image;
}

// One input of a strip's channel list.
struct tagPreviewChannel {
    int nChannel = 0;  // the input's channel id
    int nFlag = 1;
    bool operator==(const tagPreviewChannel&) const = default;
};

// What a strip needs of the frame it lives in.
class IPreviewStripHost {
public:
    virtual ~IPreviewStripHost() = default;
    // Reads the preview encoder list into the card table and updates both strips' buttons.
    virtual void RefreshEncoderBar() = 0;
    // The wall view, repainted after every decoded frame; null when there is none.
    virtual QWidget* GetWallView() = 0;
    // The first (second 0) or second strip of the pane.
    virtual CInput64Image* GetStrip(int second) = 0;
    // Brings the first (second 0) or the second strip to the front.
    virtual void ShowStripPage(int /*second*/) {}
    // The input channels of the current controller, in source order.
    virtual std::vector<int> SourceChannels() { return {}; }
    // A thumbnail of the channel dropped at the screen point outside its strip: the wall view
    // opens the input there (later, on the user-interface thread); nothing off the wall view.
    virtual void DropSourceOnWall(int /*channel*/, const QPoint& /*global*/) {}
};

class CInput64Image : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbCount = 64;
    // The card's port; tests move it (and the time-outs) with SetTestLink.
    static constexpr int kCardPort = 8000;
    static constexpr int kReceiveTimeoutMs = 3000;
    // Time-outs since the last drop that end the link.
    static constexpr int kTimeoutsToDrop = 3;
    // Between connect attempts, and before a rebuilt link connects.
    static constexpr int kRetryPauseMs = 1000;
    // The timer that repaints the thumbnails blank after a stop.
    static constexpr int kBlankTimer = 1;
    static constexpr int kBlankDelayMs = 1000;

    CInput64Image();
    // Stops and joins both threads before any member goes.
    ~CInput64Image() override;

    // Set before Create: the preview encoder card (1 or 2), and the thumbnail rows shown when the
    // program folder keeps none for the card.
    int nCardSlot = 1;
    int nRows = 1;

    // Builds the strip as a child of parent: its controls, 64 hidden thumbnails numbered
    // i + 64 x nCardSlot - 63 and the list of those channels, then the layout. False without a
    // parent.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }
    void SetHost(IPreviewStripHost* host) { m_pHost = host; }

    // A non-empty list replaces the strip's; an empty one changes nothing. The caller lays out.
    void SetChannelList(const std::map<int, tagPreviewChannel>& channels);
    const std::map<int, tagPreviewChannel>& GetChannelList() const { return mapChannels; }
    // The card encodes no input: the strip empties its list and says so where the thumbnails
    // would be, in the current language, until a list comes. The caller lays out.
    void SetNoPictures();
    // The text the strip shows in place of thumbnails; empty while it has a list.
    QString NoPicturesText() const;
    void RecalcLayout();
    const tagStripLayout& Layout() const { return m_layout; }

    // The commands of the strip.
    void OnPrevPage();
    void OnNextPage();
    void OnPlay();
    void OnStop();
    void OnSet();
    // The rows chosen: kept per card in the program folder's Config/setting.ini, read back when
    // the strip is made; a choice the file does not take is put back and told.
    void OnRowsChanged();
    static QString RowsFile();
    QString RowsSection() const;
    void OnFind();
    void OnResetHighlight();
    void OnTimer(int id);
    // Play and stop (and set) as the card table and the link stand.
    void UpdateButtons();
    // Shows the page of the channel with its thumbnail highlighted; 0 when the strip has no such
    // channel (nothing changes).
    int ShowChannelPage(int channel);
    void LocateChannel(int channel, const QString& name);
    // A thumbnail of channel dropped at the screen point: it moves to the thumbnail under the point
    // and the ones between shift one place.
    void MoveThumbnail(int channel, int x, int y);
    // A thumbnail of channel dropped at the screen point outside the strip goes to the wall view.
    void DropOnWall(int channel, const QPoint& global);
    bool HasChannel(int channel) const;
    CImageDisplayEx* Thumb(int index) const;
    bool IsPlaying() const { return m_bPlaying; }
    bool IsPlayEnabled() const;
    bool IsStopEnabled() const;
    // The window repainted after every decoded frame.
    void SetRefreshWindow(QWidget* window);

    // ---- The link (Input64ImageLink.cpp) ----
    // Starts the link of the strip's card: nothing when it runs already; false, and nothing
    // started, when the card table holds no record for the slot.
    bool StartPreview();
    // Stops a dropped link's threads and starts them again on a fresh socket (both cache banks
    // lose their pictures first, as the inputs of a card may have moved).
    void ReBuildConnection2Server();
    // Stops the link: the socket is shut down, both threads joined, the slot's queue emptied and
    // its cache bank released; a second later the thumbnails repaint blank.
    void StopThreads();
    // With [Version] save of the program folder's version.txt not 0: appends the frame's JPEG
    // bytes to Log/"%d_%x-%x-%x-%x_%d.jpeg" (number, channels, length) of the program folder.
    static void SaveFrameFile(const tagPreviewFrame& frame);

    // Tests only: the card's port (0 restores 8000), the receive time-out and the pause between
    // attempts (0 restores each).
    static void SetTestLink(int port, int receiveTimeoutMs, int retryPauseMs);
    // Connect attempts of this strip's links so far.
    int ConnectAttempts() const { return m_nConnectAttempts; }
    // True while a receive thread of the strip runs (from its start until it drops or stops).
    bool IsReceiving() const { return m_bReceiving; }

    // The channel list by position 1..n, and its size.
    std::map<int, tagPreviewChannel> mapChannels;
    int nChannelCount = kThumbCount;
    // Repainted after every decoded frame (the wall view while playing).
    QPointer<QWidget> pRefreshWnd;
    int nPageCount = 10;
    int nCurPage = 0;
    int nCols = 6;
    int nSelChannel = 1;

    // The link state: the socket (-1 none; guarded by m_socketLock), the time-outs since the last
    // drop, the stop flag of both threads, the threads, and whether a drop is rebuilt.
    int hSocket = -1;
    std::atomic<int> nTimeoutCount{0};
    std::atomic<int> bStop{0};
    ThreadHandle hRecvThread;
    ThreadHandle hRenderThread;
    std::atomic<int> bRebuild{0};
    QString szCardIp;

protected:
    // The render thread: decodes the slot's frames into the frame cache and asks for repaints.
    virtual void RenderThread(std::stop_token token);
    void resizeEvent(QResizeEvent* event) override;

private:
    // Gives the labelled buttons of the side columns a font whose labels fit them.
    void FitSideButtonFont();
    // "This preview card shows no inputs" in the interface language.
    static QString NoPicturesLabel();
    // Play and set enabled, stop disabled.
    void ShowStopped();
    // Shows the thumbnails of page nCurPage whose channel is in the list, hides the others.
    void ShowCurrentPage();
    int SlotIndex() const { return nCardSlot - 1; }
    // The size the render thread decodes pictures for: the largest they are drawn at.
    void UpdateDecodeSize();
    // A decoded frame of those inputs is in the cache: the refresh window and their thumbnails
    // repaint (on the user-interface thread, once for all frames decoded meanwhile).
    void PostRepaint(const int (&channels)[4]);
    void OnRepaint();

    // Starts both threads for the card at szCardIp; a rebuilt link pauses before it connects.
    void StartThreads(bool pauseFirst);
    void ReadFrameThreadProc(std::stop_token token, std::string ip, uint64_t generation, bool pauseFirst);
    // Connects and reads until the link drops (true) or stops (false).
    bool RunLink(std::stop_token token, const std::string& ip, bool pauseFirst);
    bool Stopping(const std::stop_token& token) const { return bStop || token.stop_requested(); }
    // The rebuild request of the receive thread of that generation.
    void OnRebuildMessage(uint64_t generation);

    std::unique_ptr<Ui::CInput64Image> ui;
    CImageDisplayEx* Thumbs[kThumbCount] = {};
    tagStripLayout m_layout;
    IPreviewStripHost* m_pHost = nullptr;
    bool m_bCreated = false;
    QPointer<QLabel> m_pNoPictures;
    bool m_bPlaying = false;
    QTimer m_blankTimer;
    std::atomic<int> m_nDecodeWidth{0};
    std::atomic<int> m_nDecodeHeight{0};
    std::atomic<bool> m_bRefreshSet{false};  // pRefreshWnd is set, for the render thread
    std::mutex m_repaintLock;
    std::set<int> m_repaintChannels;  // guarded by m_repaintLock
    bool m_bRepaintPosted = false;    // guarded by m_repaintLock

    std::mutex m_socketLock;
    std::atomic<bool> m_bReceiving{false};
    std::atomic<uint64_t> m_nGeneration{0};
    std::atomic<int> m_nConnectAttempts{0};
};
