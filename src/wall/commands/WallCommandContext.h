#pragma once
// What sending windows to the device and dropping sources need beyond the wall view's context:
// the device, the main frame's source lists and cut-mode table, the matrix manager's window
// inputs, the follow-audio switch and the cameras mapped to decoder-card pictures. The program
// answers from the frame and its stores (CFrameCommandContext); tests fill a CWallCommandContext.

#include "app/DeviceRecords.h"
#include "cameras/DecoderSlotCamera.h"
#include "cameras/LocalPlatform.h"
#include "cameras/OutsideCameraGroups.h"
#include "wall/commands/CardCameras.h"
#include "wall/commands/SourceModes.h"
#include "wall/commands/WindowDevice.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CMatrixManager;
class CPTZDialog;

class IWallCommandContext {
public:
    virtual ~IWallCommandContext() = default;
    virtual IWindowDevice& Device() = 0;
    // The client works for the upper platform: source changes go through the network SDK.
    virtual bool UpperPlatformMode() const = 0;
    // Index of the current controller's source list and cut-mode table.
    virtual int SourceListIndex() const = 0;
    // The main frame's source list of that index (empty outside 0..3).
    virtual std::vector<tagSourceRecord> SourceList(int index) const = 0;
    // The cut modes of an input of the current controller; null when the input has no entry.
    virtual tagSourceModes* FindSourceModes(int channel) = 0;
    // Whether the signal-source store names the channel (its own list, current language).
    virtual bool KnowsSourceName(int channel) const = 0;
    // The matrix manager's record of the input a window number shows.
    virtual void UpdateWindowSource(int input, int nPos) = 0;
    // The matrix manager forgets the input of a closed window.
    virtual void RemoveWindowSource(int nPos) = 0;
    // The matrices' scene of that id (matrix -1: every matrix in use).
    virtual void CallMatrixScene(int matrix, int sceneId) = 0;
    // The input and cut mode selected in the navigation bar's source tree; false without one.
    virtual bool SelectedSource(int& channel, int& cutMode) const = 0;
    // The same, but with nothing selected the tree's first input answers; false without one.
    virtual bool SelectedOrFirstSource(int& channel, int& cutMode) const = 0;
    // Audio that follows the picture: the input's audio to the window's output.
    virtual void SwitchFollowAudio(int input, int cutMode, int nPos) = 0;
    // The audio bound to a mixed-matrix signal switched to, or closed on, the audio output bound
    // to a physical output (main 0: the whole signal).
    virtual void SwitchSyncedAudio(int signal, int main, int output) = 0;
    virtual void CloseSyncedAudio(int signal, int main, int output) = 0;
    virtual CardCameraPlatform CameraPlatform() const = 0;
    // The cameras the active platform records for the pictures of an input, found in its list.
    virtual std::vector<tagCardCamera> CardCameras(int input) const = 0;

    // ---- Windows drawn from the monitor tree or the local camera tree ----
    // Kind of the navigation bar's active page: 2 the monitor tree, 3 the local camera tree, 0 other.
    virtual int NavPageKind() const = 0;
    // The matrix and matrix input selected in the monitor tree; false without one or without the tree.
    virtual bool SelectedMatrixInput(int& matrix, int& input) const = 0;
    // The camera selected in the local camera tree; 0 without one or without the tree.
    virtual int SelectedCameraId() const = 0;
    virtual CMatrixManager& MatrixManager() = 0;
    virtual CLocalPlatform& LocalPlatform() = 0;
    // The processor is connected.
    virtual bool Online() const = 0;
    // The interface language: 0 Chinese.
    virtual int LanguageIndex() const = 0;
    // Sends the camera's stream to a picture of a decoder card and records it there.
    virtual int SetDecoderSlotCamera(int card, int cardType, int picture, const tagCameraInfo& camera) = 0;
    // The frame's PTZ pad; null when there is none.
    virtual CPTZDialog* PtzPad() = 0;

    // ---- Cameras onto IP decoder cards ----
    // Position of the upper platform's current processor in the camera index (its channel map).
    virtual int ClientDeviceIndex() const = 0;
    // The outside video platform: switched on, and its kind (1, 2 MingSoft, 3 MEbell).
    virtual int OutsidePlatformEnabled() const = 0;
    virtual int OutsidePlatformKind() const = 0;
    // The frame's list of the outside platform's camera groups.
    virtual std::list<tagOutsideCameraGroup>& OutsideCameraGroups() = 0;
    // Records which camera a decoder channel ((input << 16) | picture) shows (RecordChannelCamera).
    virtual void SetChannelCamera(int key, int camera) = 0;
};

// The plain form: values set directly, calls recorded.
class CWallCommandContext : public IWallCommandContext {
public:
    struct AudioSwitch {
        int nInput = 0;
        int nCutMode = 0;
        int nPos = 0;
    };
    struct OutputAudio {
        int bOpen = 0;
        int nSignal = 0;
        int nMain = 0;
        int nOutput = 0;
        bool operator==(const OutputAudio&) const = default;
    };

    explicit CWallCommandContext(IWindowDevice* device = nullptr);
    ~CWallCommandContext() override;

private:
    std::unique_ptr<CMatrixManager> m_matrices;

public:
    IWindowDevice* pDevice = nullptr;
    bool bUpperPlatform = false;
    int nSourceListIndex = 0;
    std::vector<tagSourceRecord> sources[4];
    std::map<int, tagSourceModes> sourceModes;
    std::set<int> namedChannels;
    std::map<int, int> windowSources;  // window number -> input, as the matrix manager keeps it
    std::vector<std::pair<int, int>> matrixScenes;  // (matrix, scene id) of each matrix scene call
    int nSelectedChannel = -1;         // the source tree's selection; -1 none
    int nSelectedMode = 0;
    int nFirstChannel = -1;            // the tree's first input; -1 none
    int nFirstMode = 0;
    std::vector<AudioSwitch> audioSwitches;
    std::vector<OutputAudio> outputAudio;  // SwitchSyncedAudio (bOpen 1) and CloseSyncedAudio calls
    // Also called with each audio switch when set (the program's audio-follow entry, say).
    std::function<void(int, int, int)> followAudio;
    CardCameraPlatform cameraPlatform = CardCameraPlatform::Local;
    std::vector<tagCardCamera> cameras;
    int nNavPageKind = 0;
    int nSelectedMatrix = 0;  // the monitor tree's selection; 0 none
    int nSelectedMatrixInput = 0;
    int nSelectedCamera = 0;  // the local camera tree's selection; 0 none
    CMatrixManager& matrices;  // its window sources follow UpdateWindowSource and RemoveWindowSource
    CLocalPlatform localPlatform;
    bool bOnline = true;
    int nLanguage = 0;
    CPTZDialog* pPtzPad = nullptr;
    std::vector<tagCardCamera> slotCameras;  // SetDecoderSlotCamera calls, camera by id

    IWindowDevice& Device() override { return *pDevice; }
    bool UpperPlatformMode() const override { return bUpperPlatform; }
    int SourceListIndex() const override { return nSourceListIndex; }
    std::vector<tagSourceRecord> SourceList(int index) const override
    {
        return index >= 0 && index < 4 ? sources[index] : std::vector<tagSourceRecord>{};
    }
    tagSourceModes* FindSourceModes(int channel) override
    {
        const auto it = sourceModes.find(channel);
        return it == sourceModes.end() ? nullptr : &it->second;
    }
    bool KnowsSourceName(int channel) const override { return namedChannels.count(channel) != 0; }
    void UpdateWindowSource(int input, int nPos) override;
    void RemoveWindowSource(int nPos) override;
    void CallMatrixScene(int matrix, int sceneId) override;
    bool SelectedSource(int& channel, int& cutMode) const override
    {
        if (nSelectedChannel < 0)
            return false;
        channel = nSelectedChannel;
        cutMode = nSelectedMode;
        return true;
    }
    bool SelectedOrFirstSource(int& channel, int& cutMode) const override
    {
        if (SelectedSource(channel, cutMode))
            return true;
        if (nFirstChannel < 0)
            return false;
        channel = nFirstChannel;
        cutMode = nFirstMode;
        return true;
    }
    void SwitchFollowAudio(int input, int cutMode, int nPos) override
    {
        audioSwitches.push_back({input, cutMode, nPos});
        if (followAudio)
            followAudio(input, cutMode, nPos);
    }
    void SwitchSyncedAudio(int signal, int main, int output) override { outputAudio.push_back({1, signal, main, output}); }
    void CloseSyncedAudio(int signal, int main, int output) override { outputAudio.push_back({0, signal, main, output}); }
    CardCameraPlatform CameraPlatform() const override { return cameraPlatform; }
    std::vector<tagCardCamera> CardCameras(int input) const override
    {
        std::vector<tagCardCamera> out;
        for (const tagCardCamera& c : cameras) {
            if (c.nInput == input)
                out.push_back(c);
        }
        return out;
    }
    int NavPageKind() const override { return nNavPageKind; }
    bool SelectedMatrixInput(int& matrix, int& input) const override
    {
        if (nSelectedMatrix <= 0)
            return false;
        matrix = nSelectedMatrix;
        input = nSelectedMatrixInput;
        return true;
    }
    int SelectedCameraId() const override { return nSelectedCamera; }
    CMatrixManager& MatrixManager() override { return matrices; }
    CLocalPlatform& LocalPlatform() override { return localPlatform; }
    bool Online() const override { return bOnline; }
    int LanguageIndex() const override { return nLanguage; }
    // Sent on the processor the device handle names, as the program does.
    int SetDecoderSlotCamera(int card, int cardType, int picture, const tagCameraInfo& camera) override
    {
        slotCameras.push_back({card, picture, camera.nCameraId});
        return ::SetDecoderSlotCamera(card, cardType, picture, camera, localPlatform);
    }
    CPTZDialog* PtzPad() override { return pPtzPad; }
    int nClientDeviceIndex = 0;
    int nOutsideEnabled = 0;
    int nOutsideKind = 0;
    std::list<tagOutsideCameraGroup> outsideGroups;
    int ClientDeviceIndex() const override { return nClientDeviceIndex; }
    int OutsidePlatformEnabled() const override { return nOutsideEnabled; }
    int OutsidePlatformKind() const override { return nOutsideKind; }
    std::list<tagOutsideCameraGroup>& OutsideCameraGroups() override { return outsideGroups; }
    void SetChannelCamera(int key, int camera) override
    {
        RecordChannelCamera(key, camera, bUpperPlatform, nClientDeviceIndex, nOutsideEnabled, nOutsideKind,
                            localPlatform);
    }
};
