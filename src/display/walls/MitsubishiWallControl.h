#pragma once
// The outside display-wall controller of the current controller (the Mitsubishi walls of screen
// protocol 28): every screen of the wall listens on a TCP address of its own and takes short text
// commands, one per carriage return. The file Controllers\<n>\Config\MITSUIBISHI.txt lists the
// address of each screen, the windows laid on the wall and the pixel size of one screen.
//
// CallInput, CallDisplayMemory, PictureInPicture and SetPower hand each screen's exchange to that
// screen's worker, so that the screens of one window change at about the same time, and return at
// once; DisableWindow and OpenWindow run on the calling thread. A screen's worker is started by
// the first exchange for it and then stays, waiting for the next, until StopWorkers: it serves
// its screen's exchanges one after another in the order they were handed over, so a command
// never overtakes the one before it on the same screen, and a command costs no thread start.
// An exchange takes a copy of its screen's address, so a Load meanwhile takes nothing from under
// it. Nothing is reported: a screen without an address gets nothing, one that does not answer
// costs its own worker the time-outs (the exchanges queued behind it wait), and the screens'
// replies are read and ignored.
//
// The lists, the sizes and the file are the user-interface thread's: Load, RemoveWindow,
// AddWindow and ModifyWindow change them there.

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

class CWorkerThread;

// One screen's address: its number (1 to 60), dotted IPv4 text and TCP port.
struct tagMitsubishiAddress {
    int nScreenId = 0;
    char szIP[64] = {};
    int nPort = 0;
};

// A window laid on the wall over whole screens: 0-based first and last column and row, both ends
// included, and the number the wall code attaches to it.
struct tagMitsubishiWindow {
    int nWinId = 0;
    int nFirstCol = 0;
    int nFirstRow = 0;
    int nLastCol = 0;
    int nLastRow = 0;
    int nValue = 0;
};

class CMitsubishiWallControl {
public:
    // Waits ms, or less when the stop token asks the worker to end; false then.
    using Sleeper = std::function<bool(std::stop_token stop, unsigned ms)>;

    // The screen protocol of the panels whose screens this controller drives.
    static constexpr int kScreenProtocol = 28;
    // The file holds window and screen keys "1" to "60" only.
    static constexpr int kMaxKey = 60;
    static constexpr unsigned kMemoryPauseMs = 100;   // before the mute is lifted again
    static constexpr unsigned kOpenPauseMs = 1000;    // before the opened window is enabled

    static CMitsubishiWallControl* GetInstance();
    // Stops the workers still running (see StopWorkers).
    ~CMitsubishiWallControl();
    CMitsubishiWallControl(const CMitsubishiWallControl&) = delete;
    CMitsubishiWallControl& operator=(const CMitsubishiWallControl&) = delete;

    // Keeps the path and reads the windows, the screens' addresses and the screen size from it. A
    // window whose corners lie more than 60 columns or rows from the wall's first screen, or whose
    // last column or row comes before its first, is left out and logged.
    void Load(QString path);

    // Each screen's exchange goes to its worker; each returns at once.
    void CallInput(std::vector<int> screenIds, int input);
    void CallDisplayMemory(int memory, std::vector<int> screenIds);
    void PictureInPicture(std::vector<int> screenIds, int first, int second);
    // on 1 switches the screens on, 0 off; any other value sends nothing.
    void SetPower(std::vector<int> screenIds, int on);

    // On the calling thread, screen after screen.
    void DisableWindow(int winId, std::vector<int> screenIds);
    // On the calling thread: nine lines, each on a connection of its own, each line to every
    // screen of the list before the next. The end column and row are one past the window's last.
    void OpenWindow(int winId, int input, int firstCol, int endCol, int firstRow, int endRow,
                    std::vector<int> screenIds);

    // Takes the first window of that number off the list and gives the numbers of the screens it
    // covers on a panel of rows x columns, row by row (number = row x columns + column + 1): a
    // window reaching past the panel gives only its screens inside it. Empties the window's key
    // in every case.
    std::vector<int> RemoveWindow(int winId, int rows, int columns);
    // The windows the new one meets take its value, and the last of them gives the result; with
    // none met, a new window under the lowest free number. That record is written to the file.
    // 0 when a new window would need a number above 60 (the file could not give it back).
    int AddWindow(int firstCol, int firstRow, int lastCol, int lastRow, int value);
    // Sets the first window of that number, if any, and writes the key in every case.
    void ModifyWindow(int winId, int firstCol, int firstRow, int lastCol, int lastRow, int value);
    // The value of the first window covering the cell; 0 when none does.
    int FindWindowValue(int row, int col) const;

    QString GetPath() const { return m_strPath; }
    const std::vector<tagMitsubishiAddress>& GetAddressList() const { return m_vecAddress; }
    const std::vector<tagMitsubishiWindow>& GetWindowList() const { return m_vecWindow; }

    // Pixel width and height of one screen.
    int nHSize = 1920;
    int nVSize = 1080;

    // Asks every worker to end (between two lines or during a pause), drops the exchanges not
    // yet begun and waits for them; one still waiting on its screen ends within the channel's
    // time-outs, by itself. The next exchange starts a new worker.
    void StopWorkers();
    // Workers with an exchange running or waiting, and the screens they serve, in screen order.
    int RunningWorkers();
    std::vector<int> BusyScreens();
    // Workers started and not stopped, busy or waiting for the next exchange.
    int StartedWorkers();
    // True when every exchange handed over so far ended within ms.
    bool WaitWorkers(unsigned ms);

    // For tests: the pauses (null: real ones) and the channel's time-outs (3000 ms each unless
    // told).
    void SetSleeper(Sleeper sleeper);
    void SetTimeouts(int connectMs, int receiveMs, int sendMs);

private:
    CMitsubishiWallControl();

    // One line to a screen, with what goes with it.
    struct Line {
        std::string strText;    // without its carriage return
        bool bReply = false;    // one reply is read after it
        unsigned nPauseMs = 0;  // waited before it is sent
    };
    struct Channel {
        int nConnectMs = 3000;
        int nReceiveMs = 3000;
        int nSendMs = 3000;
    };
    // One exchange handed to a screen's worker.
    struct Exchange {
        tagMitsubishiAddress address;
        std::vector<Line> lines;
        Channel channel;
        Sleeper sleeper;
        QString trace;  // written to the debug output first, when not empty
    };
    struct Lane;
    struct Worker;

    // The first address record of the screen; false when it has none.
    bool FindAddress(int screenId, tagMitsubishiAddress* address) const;
    // Hands one exchange to the worker of each screen with an address, starting the workers not
    // yet running; lines(screen) gives the exchange, trace(address) what it first writes to the
    // debug output.
    void StartWorkers(const std::vector<int>& screenIds, const std::function<std::vector<Line>(int)>& lines,
                      const std::function<QString(const tagMitsubishiAddress&)>& trace);
    // A screen's worker: runs the exchanges handed over, in order, until asked to stop.
    static void ServeLane(std::stop_token stop, Lane& lane);
    // One exchange on one connection; false when it was stopped.
    static bool RunExchange(std::stop_token stop, const tagMitsubishiAddress& address, const std::vector<Line>& lines,
                            const Channel& channel, const Sleeper& sleeper);
    void WriteWindow(int winId, const tagMitsubishiWindow& window) const;
    Sleeper CurrentSleeper() const;

    std::vector<tagMitsubishiAddress> m_vecAddress;
    std::vector<tagMitsubishiWindow> m_vecWindow;
    QString m_strPath;

    Channel m_channel;
    Sleeper m_sleeper;
    std::mutex m_workerLock;
    std::map<int, Worker> m_workers;  // by screen number
};
