#pragma once
// The PTZ pad of the navigation bar's camera page: nine direction buttons (the centre one stops),
// six lens buttons and a speed slider. Pressing a button asks the camera selected in the camera
// tree to start moving, releasing it to stop; the pad only queues the request on the control-
// keyboard bridge's queue and its worker (CPtzWorker) sends it to the camera platform in use.
//
// A button's press and its release always come in pairs (Qt delivers the release to the pressed
// button wherever the pointer went), so every start is followed by its stop.
//
// The pad loads the network-camera library for the whole program and gives it back when it goes.
// User-interface thread only.

#include "cameras/PtzWorker.h"
#include "controls/ButtonST.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <array>
#include <memory>

class CCommandQueue;
class CLocalCameraPlatformTree;
class COutsideCameraTree;
class QSlider;

// A pad button: a flat picture button. While inactive it takes no mouse input at all, so it can
// be neither pressed nor clicked.
class CPTZButton : public CButtonST {
    Q_OBJECT
public:
    explicit CPTZButton(QWidget* parent = nullptr) : CButtonST(parent) {}

    int IsActive() const { return m_bActive; }
    void SetActive(int bActive) { m_bActive = bActive; }

protected:
    bool event(QEvent* event) override;

private:
    int m_bActive = 1;
};

class CPTZDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtons = 15;
    static constexpr int kCentreId = 1755;
    static constexpr int kSpeedSliderId = 1185;
    static constexpr int kMinSpeed = 1;
    static constexpr int kMaxSpeed = 10;
    static constexpr int kDefaultSpeed = 5;
    // What a press in the centre button stops.
    static constexpr int kCentreStopCommand = 7;

    // One button: its control id, the command it moves (-1: none), its images and place.
    struct tagPadButton {
        int nId;
        int nCommand;
        int nActiveBitmap;
        int nInactiveBitmap;
        QRect rect;  // client rectangle, right and bottom exclusive
    };
    static const std::array<tagPadButton, kButtons>& PadButtons();
    static QRect SliderRect();
    static constexpr int kBackgroundBitmap = 446;
    static constexpr QPoint kBackgroundAt{50, 20};

    // Builds the buttons and the slider, then loads and initialises the network-camera library.
    explicit CPTZDialog(QWidget* parent = nullptr);
    // Stops and joins the worker, logs out every network camera and gives the library back.
    ~CPTZDialog() override;

    // The dialog's start: starts the worker unless the control-keyboard bridge forwards PTZ
    // itself.
    void OnInitDialog();
    bool IsWorkerRunning() const { return m_worker && m_worker->IsRunning(); }

    // Sets every button active or inactive, with the matching images.
    void EnablePtz(int bEnable);
    // The tree whose selection names the camera of a request.
    void SetCameraTree(CLocalCameraPlatformTree* tree) { m_pCameraTree = tree; }
    // The upper or outside platform's tree shown in the local tree's place (null: none); while
    // one is set the platform's requests name its selected camera (the upper platform's by its
    // number).
    void SetOutsideCameraTree(COutsideCameraTree* tree) { m_pOutsideTree = tree; }

    // Appends {group, 0, camera, command, stop, speed, 0} to the PTZ queue.
    void PushPtz(int group, int camera, int command, int stop, int speed);
    // A request for the selected camera at the slider's speed: stop 0 starts the movement, 1
    // ends it.
    void SendPtzStart(int command);
    void SendPtzStop(int command);

    const std::array<CPTZButton*, kButtons>& Buttons() const { return m_buttons; }
    CPTZButton* Button(int id) const;
    QSlider* SpeedSlider() const { return m_pSpeed; }
    // The queue requests go to: the control-keyboard bridge's.
    CCommandQueue& Queue() const;

    // The pad's pictures, by bitmap id (the buttons' active and inactive looks and the
    // background). A button's picture is drawn on its transparent colour (PadKeyColour).
    static QPixmap PadBitmap(int bitmap);
    // The transparent colour of a button's pictures: black for down-right, else green.
    static COLORREF PadKeyColour(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnButtonPressed(int index);
    void OnButtonReleased(int index);
    // Sends a request for the selected camera, or nothing where no camera can be named.
    void SendPtz(int command, int stop);

    std::array<CPTZButton*, kButtons> m_buttons{};
    QSlider* m_pSpeed = nullptr;
    QPixmap m_background;
    CLocalCameraPlatformTree* m_pCameraTree = nullptr;
    COutsideCameraTree* m_pOutsideTree = nullptr;
    std::unique_ptr<CPtzWorker> m_worker;
};
