#pragma once
// The preview workspace: a pane at the bottom of the frame with one page per preview encoder
// card, each an input-preview strip. The frame creates it hidden; the operator opens it.

#include "cameras/Input64Image.h"
#include "ui/DockingPane.h"
#include "ui/TabWnd.h"

class CMainFrame;

class CWorkspaceBar : public CDockingPane, public IPreviewStripHost {
    Q_OBJECT
public:
    CWorkspaceBar();

    // Makes the pane a pane of parent (a frame window) with the caption, default size and id,
    // builds its two pages (the strips of cards 1 and 2) and lets it be floated and closed.
    // False without a parent.
    bool Create(const QString& caption, QWidget* parent, QSize size, uint id);
    bool IsBuilt() const { return m_bBuilt; }

    // Page 1 (the second card's strip) when bSecond is nonzero, else page 0.
    CInput64Image* GetPage(int bSecond);
    // Brings page 1 (bSecond nonzero) or page 0 to the front.
    void ShowPages(int bSecond);
    // Both strips stop their previews.
    void StopPreview();
    void UpdatePageButtons();
    // The page labels in the language in use.
    void ApplyLanguage();

    // What the strips ask of the frame: nothing happens, and no wall view is named, when the pane
    // does not live in a frame.
    void RefreshEncoderBar() override;
    QWidget* GetWallView() override;
    CInput64Image* GetStrip(int second) override { return GetPage(second); }
    void ShowStripPage(int second) override { ShowPages(second); }
    std::vector<int> SourceChannels() override;
    void DropSourceOnWall(int channel, const QPoint& global) override;

    CTabWnd m_wndTabs;
    CInput64Image m_wndPreview1;
    CInput64Image m_wndPreview2;

protected:
    // Both tabs follow the pane: hidden with it (a detached page's window too) and shown again
    // with it, without taking the focus.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowTabs(bool bShow);

    bool m_bBuilt = false;
    int m_nActiveBeforeHide = -1;
    CMainFrame* m_pFrame = nullptr;
};
