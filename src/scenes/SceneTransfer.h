#pragma once
// Carries a scene between the wall, the scene store and the devices: saves the wall as a scene on
// the processor (or the upper platform) and in the scene file, and calls a scene, on the
// processor when it holds the id, else by replaying the stored windows one by one. The main
// frame's scene operations are these, on the frame's context. User-interface thread.

#include "app/ScreenGroup.h"

#include <QString>

#include <vector>

struct tagWallWindow;

class ISceneDeviceContext;

class CSceneTransfer {
public:
    explicit CSceneTransfer(ISceneDeviceContext& context) : m_context(context) {}

    // Saves the scene on the upper platform, or on the processor when it holds the id (ids above
    // the processor's count are the client's own and send nothing), then the matrix layout.
    // *outId takes the id the platform gave. 1 saved; 0 refused, and nothing further is done.
    // The processor keeps the windows of `group` (-1: the group the current wall shows).
    int SaveSceneToDevice(int sceneId, const QString& name, int* outId, int isNew, int group = -1);
    // Stores the windows of the wall of a window processor: the given group when the processor
    // keeps scenes per group, else all four. Nothing in upper-platform mode (1); else 0.
    int SaveWallScene(int group, int sceneId, const QString& name, int processorType);
    // Stores the windows the panel's wall shows as the scene of the group it shows them of, with
    // that group's output timing. 1; 0 when the scene's file did not take it (the store put it
    // back and told so).
    int SaveGroupScene(int panel, int sceneId, const QString& name, int processorType);
    // The same for the group, whichever group the current wall shows now: the windows that wall
    // shows while it shows the group, else the group's own record of them, placed by the screens
    // each covers.
    int SaveSceneOfGroup(ScreenGroup group, int sceneId, const QString& name, int processorType);
    // Writes the routes of an output-channel processor as the scene file, replacing the old one
    // only once the new one is complete. 1, or 0 when it could not be written (the old file stays,
    // and the operator is told so).
    int SaveOutputChannelScene(int sceneId, const QString& name, int processorType);
    int SaveSdiScene(int sceneId, const QString& name);

    // Calls the scene on a group: 1 called, 0 failed. A scene the processor does not hold is
    // replayed window by window, and fails when the reset or any window fails. *pUnanswered
    // (when given) says whether the processor's call of a failed scene went unanswered, as it
    // ended, before the audio and decoder calls that follow it.
    int CallScene(int group, int sceneId, bool* pUnanswered = nullptr);
    // Opens the stored windows of scene index + 1 on the group, in stored order; 1 when every
    // window was opened (also when the scene holds none), else 0.
    int ReopenSceneWindows(int group, int sceneIndex);

    // Upper-platform schemes of a scene. A new scheme is proposed the id scene - 1; *outId takes
    // the id the platform gave (an update keeps schemeId). 1 saved; 0 refused or in direct mode.
    int SaveSchemeToDevice(int sceneId, int schemeId, const QString& name, int* outId, int isNew);
    // Calls the scheme on the wall (upper platform only), then reads the platform's decoder cards
    // anew in either mode. 1 called; 0 refused or in direct mode.
    int CallScheme(int wall, int sceneId, int schemeId);

    // With automatic audio: the current wall's audio slots emptied, then filled from the group's
    // decoder-card windows: the first one in single-channel mode, up to eight distinct cards in
    // multi-channel mode, each with the camera its first picture shows.
    void RefreshCardAudio(int group);

private:
    // The windows as the group's scene; bOwnLayout: laid out on the group's own wall, else placed
    // by the screens each covers.
    int SaveWindowsAsScene(int group, const std::vector<tagWallWindow>& list, bool bOwnLayout, int sceneId,
                           const QString& name, int processorType);
    // The audio entry of a card whose first picture shows a camera the platform's tree holds.
    void AddAudioOfCard(int group, int card);

    ISceneDeviceContext& m_context;
};
