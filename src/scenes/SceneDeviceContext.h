#pragma once
// What saving and calling scenes needs of the rest of the program: the upper platform's login,
// the processor link and its type, the wall's panels and windows, the output-channel routes, and
// the matrix, audio, decoder-card and progress follow-ups. The program answers from the main
// frame and its stores (CFrameSceneContext); tests fill a CSceneDeviceContext.

#include "app/PanelConfig.h"
#include "app/ScreenGroup.h"
#include "scenes/SceneStore.h"
#include "wall/view/OutputChannelModel.h"
#include "wall/view/WallWindow.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

class ISceneDeviceContext {
public:
    virtual ~ISceneDeviceContext() = default;

    // ---- The upper platform (network SDK) ----
    virtual bool UpperPlatformMode() const = 0;
    virtual int SdkHandle() const = 0;
    // The id of the platform's current processor, which every SDK call names.
    virtual std::string ProcessorId() const = 0;
    // Tells the operator about a refused or failed SDK call; 0 then, else 1.
    virtual int CheckSdkResult(int result) = 0;
    // The scheme table's current scene of a wall.
    virtual void SetPlatformCurrentScene(int wall, int sceneId) = 0;

    // ---- The processor ----
    virtual long DeviceHandle() const = 0;
    virtual int ProcessorType() const = 0;
    // The screen group the operator works on.
    virtual int CurrentPanel() const = 0;
    // The processor's group whose windows the panel's wall shows (on the simulated matrix a wall
    // may show another group's): its scenes are that group's.
    virtual ScreenGroup GroupShown(int wall) const { return ScreenGroup::OwnGroupOf(wall); }
    // The current controller's index in the mixed-matrix store.
    virtual int ControllerIndex() const = 0;
    virtual CSceneStore& Store() = 0;

    // ---- The wall ----
    virtual tagPanelConfig PanelConfig(int group) const = 0;
    // The group's windows in the wall view's order (bottom first).
    virtual std::vector<tagWallWindow> GroupWindows(int group) const = 0;
    // The group's own record of its windows, whichever wall shows it (one that records no group
    // apart from its wall: those of the group's own wall).
    virtual std::vector<tagWallWindow> WindowsOfGroup(ScreenGroup group) const { return GroupWindows(group.OwnWall()); }
    // The output-channel processors' routes: input, output channel and state of each crosspoint.
    virtual std::vector<tagCrosspoint> OutputChannelRoutes() const = 0;

    // ---- Follow-ups of a save or a call ----
    // The scene of every matrix of the controller.
    virtual int SaveMatrixScene(int sceneId) = 0;
    virtual int CallMatrixScene(int sceneId) = 0;
    // The current matrix layout copied as the layout of the scene.
    virtual int SaveMatrixLayout(int sceneId) = 0;
    // The scene of the audio bound to the video.
    virtual void SyncAudioScene(int save, int sceneId) = 0;
    // Decoder cards take their streams over I2C: they are sent no scene commands.
    virtual bool DecoderUseI2C() const = 0;
    // Calling a scene also calls the decoder cards' scenes.
    virtual bool CallDecoderScene() const = 0;
    virtual int SendSceneToIpDevices(int sceneIndex, int save) = 0;
    // The decoder cards' stream lines read anew and mapped to cameras.
    virtual void RefreshDecoderCards() = 0;
    // The same from the upper platform: one picture of each card of its current processor.
    virtual void RefreshPlatformCards() = 0;
    // The SDI matrix's current routes kept as a scene under the id and the name (UTF-8).
    virtual int SaveSdiScene(int sceneId, const std::string& name) = 0;

    // ---- Card audio (which cameras a wall's decoder-card windows let the operator hear) ----
    enum AudioMode { AudioManual, AudioSingleChannel, AudioMultiChannel };
    virtual AudioMode CardAudioMode() const = 0;
    // The position of the platform's current processor in its device list.
    virtual int PlatformDeviceIndex() const = 0;
    // Whether the platform lists a card in that slot on its current processor.
    virtual bool PlatformListsCard(int card) const = 0;
    // The card's camera (its key) becomes an audio entry of the wall's decoder-card windows.
    virtual void AddCardAudio(int group, int card, const std::string& name) = 0;

    // ---- The frame's progress while windows are replayed ----
    virtual void BeginProgress(int count) = 0;
    // One more window done; the wall is repainted.
    virtual void StepProgress() = 0;
};

// The plain form: values set directly, follow-up calls recorded (and answered 1).
class CSceneDeviceContext : public ISceneDeviceContext {
public:
    bool UpperPlatformMode() const override { return bUpperPlatform; }
    int SdkHandle() const override { return nSdkHandle; }
    std::string ProcessorId() const override { return strProcessorId; }
    int CheckSdkResult(int result) override
    {
        vecSdkResults.push_back(result);
        return result == 0 ? 1 : 0;
    }
    void SetPlatformCurrentScene(int wall, int sceneId) override { vecPlatformScenes.emplace_back(wall, sceneId); }

    long DeviceHandle() const override { return lDeviceHandle; }
    int ProcessorType() const override { return nProcessorType; }
    int CurrentPanel() const override { return nPanel; }
    int ControllerIndex() const override { return nController; }
    CSceneStore& Store() override { return store; }

    tagPanelConfig PanelConfig(int group) const override { return panels[group & 3]; }
    std::vector<tagWallWindow> GroupWindows(int group) const override { return windows[group & 3]; }
    std::vector<tagCrosspoint> OutputChannelRoutes() const override { return routes; }

    int SaveMatrixScene(int sceneId) override { return Record("matrix save", sceneId); }
    int CallMatrixScene(int sceneId) override { return Record("matrix call", sceneId); }
    int SaveMatrixLayout(int sceneId) override { return Record("layout save", sceneId); }
    void SyncAudioScene(int save, int sceneId) override { Record(save ? "audio save" : "audio call", sceneId); }
    bool DecoderUseI2C() const override { return bDecoderUseI2C; }
    bool CallDecoderScene() const override { return bCallDecoderScene; }
    int SendSceneToIpDevices(int sceneIndex, int save) override
    {
        return Record(save ? "cards save" : "cards call", sceneIndex);
    }
    void RefreshDecoderCards() override { Record("cards refresh", 0); }
    void RefreshPlatformCards() override { Record("platform cards refresh", 0); }
    int SaveSdiScene(int sceneId, const std::string& name) override
    {
        strSdiName = name;
        return Record("sdi save", sceneId);
    }

    AudioMode CardAudioMode() const override { return nAudioMode; }
    int PlatformDeviceIndex() const override { return nPlatformDevice; }
    bool PlatformListsCard(int card) const override { return setListedCards.count(card) != 0; }
    void AddCardAudio(int group, int card, const std::string& name) override
    {
        vecCardAudio.push_back({group, card, name});
    }

    void BeginProgress(int count) override { vecProgress.push_back(-count); }
    void StepProgress() override { vecProgress.push_back(1); }

    bool bUpperPlatform = false;
    int nSdkHandle = -1;
    std::string strProcessorId;
    long lDeviceHandle = 0;
    int nProcessorType = 4;
    int nPanel = 0;
    int nController = 0;
    CSceneStore store;
    tagPanelConfig panels[4] = {};
    std::vector<tagWallWindow> windows[4];
    std::vector<tagCrosspoint> routes;
    bool bDecoderUseI2C = false;
    bool bCallDecoderScene = false;
    AudioMode nAudioMode = AudioManual;
    int nPlatformDevice = 0;
    std::set<int> setListedCards;

    // What was asked, in order: ("matrix save", id), ("cards call", index), ...
    std::vector<std::pair<std::string, int>> vecCalls;
    std::vector<int> vecSdkResults;
    std::vector<std::pair<int, int>> vecPlatformScenes;
    std::string strSdiName;
    // -n for a progress begun over n windows, 1 for each step.
    std::vector<int> vecProgress;
    struct CardAudio {
        int group = 0;
        int card = 0;
        std::string name;
        bool operator==(const CardAudio&) const = default;
    };
    std::vector<CardAudio> vecCardAudio;

private:
    int Record(const char* what, int value)
    {
        vecCalls.emplace_back(what, value);
        return 1;
    }
};
