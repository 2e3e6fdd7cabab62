#pragma once
// The screen operation dialog: the screens of the current screen group as a virtual wall, on
// which the operator chooses screens, and the tabs of picture-adjust pages the group's protocol
// offers. Every command of the pages and of the wall's input menu goes through
// SendScreenCommand, which builds the protocol's frames for the chosen screens and hands them to
// the dialog's sender (ScreenFrameSender.h): the pauses and the link's time-outs never hold the
// window.

#include "app/PanelConfig.h"
#include "display/adjust/ScreenFrameSender.h"
#include "display/walls/VirWall.h"

#include <QDialog>

#include <array>

class CLedAdjustPage;
class QTabWidget;

class CScreenOperate : public QDialog, public IScreenCommandSender {
    Q_OBJECT
public:
    enum { IDD = 378 };
    static constexpr int kTabId = 2;
    static constexpr int kPageCount = 6;
    // The client area; the wall takes it less 150 pixels at the bottom, the tabs lie below.
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 530;

    // The current group's panel record gives the wall its rows and columns.
    explicit CScreenOperate(const tagPanelConfig& panel, QWidget* parent = nullptr);
    ~CScreenOperate() override;

    // Builds the frames of the command for the chosen screens and queues them for wall
    // g_nPanel + 1: 1 when frames were handed over, 0 when none were built (no screen chosen, a
    // protocol without frames, a block beyond row or column 15, which is refused with a message).
    int SendScreenCommand(int protocol, int a, int b, int value) override;
    // Over the wall's chosen cells (see display::GetSelectedRange).
    bool GetSelectedRange(int& firstCol, int& lastCol, int& firstRow, int& lastRow) const;

    CVirWall* Wall() const { return m_pWall; }
    QTabWidget* TabWindow() const { return m_pTabs; }
    CLedAdjustPage* Page(int index) const { return m_pages[static_cast<size_t>(index)]; }
    CScreenFrameSender& Sender() { return m_sender; }

    // The tab labels of a language, in the pages' order A to E, F; English for 2 to 5.
    static std::array<QString, kPageCount> TabLabels(int language);
    // The pages (indexes into A to E, F) a protocol offers, in tab order.
    static std::vector<int> PagesOfProtocol(int protocol);

private:
    void BuildTabs();

    CVirWall* m_pWall = nullptr;
    QTabWidget* m_pTabs = nullptr;
    std::array<CLedAdjustPage*, kPageCount> m_pages = {};
    CScreenFrameSender m_sender;
};
