/*
 * Adapts a wall view to the ISourceWall interface, so code written against the interface needs no
 * knowledge of the view class. The adapter holds nothing but a pointer to the view, which SetView
 * can change at any time, and its answers come from the view at the moment of the call.
 */
#pragma once
// The source trees' wall in the running program: a wall view (the frame's, or one a test makes).

#include "sources/SourceWall.h"

class CExampleView;

class CViewSourceWall : public ISourceWall {
public:
    explicit CViewSourceWall(CExampleView* view = nullptr) : m_view(view) {}
    void SetView(CExampleView* view) { m_view = view; }
    CExampleView* View() const { return m_view; }

    bool IsOnViewport(const QPoint& global) const override;
    CPoint ViewPointFromGlobal(const QPoint& global) const override;
    int CurrentPanel() const override;
    tagPanelConfig PanelConfig(int panel) const override;
    const CWallPanels& Panels() const override;
    int CanOperateAt(int x, int y) const override;
    int ScreenUnderCentre(const tagWallWindow& window) const override;
    int DropSourceOnWall(const tagDropRequest& request, const CPoint& ptView) override;
    int ChangeWindowSource(const tagDropRequest& request) override;
    void ShowMixSignalAtPoint(int controller, int signal, const QString& text, int screen, int useSelection, int x,
                              int y) override;
    void ShowMixSignalOnWindow(int controller, int signal, const QString& text, int nPos) override;
    void SwitchFollowAudio(int input, int cutMode, int nPos) override;
    void InvalidateView() override;

private:
    // Not owned, and never deleted here. It may be null while the adapter is idle, but not when an
    // ISourceWall method is called.
    CExampleView* m_view;
};
