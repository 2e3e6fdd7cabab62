#pragma once
// The PTZ pad: the buttons that steer the selected camera (pan, tilt, zoom, focus, iris and
// presets). They are enabled only while a camera that can be steered is chosen on the wall.

#include <QPushButton>
#include <QWidget>

#include <array>

class CLocalCameraPlatformTree;

class CPTZDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtons = 15;

    explicit CPTZDialog(QWidget* parent = nullptr);

    // Enables or disables every button of the pad.
    void EnablePtz(int bEnable);
    const std::array<QPushButton*, kButtons>& Buttons() const { return m_buttons; }
    // The tree the pad takes its camera from.
    void SetCameraTree(CLocalCameraPlatformTree* tree) { m_pCameraTree = tree; }

private:
    std::array<QPushButton*, kButtons> m_buttons{};
    CLocalCameraPlatformTree* m_pCameraTree = nullptr;
};
