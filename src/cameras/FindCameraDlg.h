#pragma once
// The find-camera pad under the PTZ pad on the navigation bar's camera page: "查找" runs the
// frame's camera search, "刷新" reloads the cameras of the platform in use.

#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;

namespace Ui {
class CFindCameraDlg;
}

// What the pad's buttons ask of the program: the find-camera dialog opened, and the camera
// platform read again. An action not given does nothing.
struct tagFindCameraActions {
    std::function<void()> findCamera;
    std::function<void()> refreshPlatform;
};

class CFindCameraDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFindButtonId = 1908;
    static constexpr int kRefreshButtonId = 1909;

    explicit CFindCameraDlg(QWidget* parent = nullptr);
    ~CFindCameraDlg() override;

    void SetActions(tagFindCameraActions actions) { m_actions = std::move(actions); }

    // Makes the pad a child of parent. False without a parent.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }
    // The buttons' captions in the current language (strings 1184 and 897); nothing before the
    // pad is created.
    void UpdateCaptions();

    QPushButton* FindButton() const;
    QPushButton* RefreshButton() const;

private:
    std::unique_ptr<Ui::CFindCameraDlg> m_ui;
    tagFindCameraActions m_actions;
    bool m_bCreated = false;
};
