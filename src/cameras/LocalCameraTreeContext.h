#pragma once
// What the local camera tree reads and changes outside itself: the language, the operator and
// processor, the connection state, the camera platform, the wall view and the PTZ pad, the name
// dialog its group edits open and the cut modes of the first controller. The program answers from
// the main frame and the globals (frame/cameras/FrameLocalCameraTreeContext.h); tests fill a
// CLocalCameraTreeContext.
//
// User-interface thread only.

#include "cameras/OutsideCameraGroups.h"

#include <QString>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

class ICameraWall;
class CLocalPlatform;
class CPTZDialog;

class ILocalCameraTreeContext {
public:
    virtual ~ILocalCameraTreeContext() = default;

    virtual int LanguageIndex() const = 0;
    // The logged-in operator's type (0 Admin, 1 Users, 2 Advanced Users, 3 System Users).
    virtual int LoginUserType() const = 0;
    virtual int ProcessorType() const = 0;
    // A processor is connected and its state read.
    virtual bool Online() const = 0;
    virtual CLocalPlatform& Platform() = 0;

    // The frame's wall; null when there is none.
    virtual ICameraWall* Wall() const = 0;
    // The frame's PTZ pad; null when there is none.
    virtual CPTZDialog* PtzPad() const = 0;
    virtual void FocusWallView() = 0;
    virtual void RepaintWallView() = 0;

    // The name dialog, preset with the id and name; true on OK with the result in both. OK hands
    // the name to `take`, and a refusal it gives back is shown with the dialog left open.
    virtual bool EditName(int* id, QString* name, const std::function<QString(const QString&)>& take) = 0;
    // The first controller's cut modes of the input `key`: when it has any, the chosen mode
    // becomes `mode`.
    virtual void SetChosenCutMode(int key, int mode) = 0;

    // The upper platform is on: its camera index is the camera list.
    virtual bool UpperPlatform() const = 0;
    // The frame's list of the outside platform's camera groups.
    virtual std::list<tagOutsideCameraGroup> OutsideGroups() const = 0;
    // The frame's audio channel window takes a camera number at the pointer while it is shown;
    // false when it is hidden.
    virtual bool DropCameraOnAudioDialog(int camera) = 0;
};

// The plain form: values set directly, what the tree asks for recorded.
class CLocalCameraTreeContext : public ILocalCameraTreeContext {
public:
    explicit CLocalCameraTreeContext(CLocalPlatform& platform) : m_platform(platform) {}

    int nLanguage = 0;
    int nLoginUserType = 0;
    int nProcessorType = 2;
    bool bOnline = false;
    ICameraWall* pWall = nullptr;
    CPTZDialog* pPtzPad = nullptr;
    int nWallFocus = 0;     // how often the wall view was given the focus
    int nWallRepaints = 0;  // how often it was repainted
    // The answer of the next name dialog: OK with this name (the id stays as preset), or Cancel.
    bool bNameOk = true;
    QString strNextName;
    int nNameId = -1;                     // the id the last name dialog was preset with
    std::map<int, int> cutModes;          // input -> chosen mode; only inputs listed here have modes

    int LanguageIndex() const override { return nLanguage; }
    int LoginUserType() const override { return nLoginUserType; }
    int ProcessorType() const override { return nProcessorType; }
    bool Online() const override { return bOnline; }
    CLocalPlatform& Platform() override { return m_platform; }
    ICameraWall* Wall() const override { return pWall; }
    CPTZDialog* PtzPad() const override { return pPtzPad; }
    void FocusWallView() override { ++nWallFocus; }
    void RepaintWallView() override { ++nWallRepaints; }
    bool EditName(int* id, QString* name, const std::function<QString(const QString&)>& take) override
    {
        nNameId = *id;
        if (!bNameOk || !take(strNextName).isEmpty())
            return false;
        *name = strNextName;
        return true;
    }
    void SetChosenCutMode(int key, int mode) override
    {
        if (const auto it = cutModes.find(key); it != cutModes.end())
            it->second = mode;
    }
    bool bUpperPlatform = false;
    std::list<tagOutsideCameraGroup> outsideGroups;
    bool bAudioDialogShown = false;
    std::vector<int> audioCameras;  // cameras the audio window took
    bool UpperPlatform() const override { return bUpperPlatform; }
    std::list<tagOutsideCameraGroup> OutsideGroups() const override { return outsideGroups; }
    bool DropCameraOnAudioDialog(int camera) override
    {
        if (!bAudioDialogShown)
            return false;
        audioCameras.push_back(camera);
        return true;
    }

private:
    CLocalPlatform& m_platform;
};
