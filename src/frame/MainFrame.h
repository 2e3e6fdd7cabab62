#pragma once
// The application window: ribbon, status bar, caption bars, navigation bar and panes, and the
// owner of the current controller's link state and tables.

#include <QMainWindow>

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;
};

// The application's main window as a CMainFrame, or null when there is none (callers then do
// nothing). Only the user-interface thread may call it.
CMainFrame* GetMainFrame();
// Makes w the application's main window (the start-up sequence and tests call it).
void SetMainWindow(QWidget* w);
QWidget* GetMainWindow();
