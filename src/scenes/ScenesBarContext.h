#pragma once
// What the scene list of the navigation bar reads and asks outside itself: the processor type,
// the screen group and the operator, the scene stores, the wall's scene calls and saves, the
// caption bar's quick-call buttons, the matrix layouts kept with the scenes and the program
// functions of the hot keys. The program
// answers from the main frame (frame/scenes/FrameScenesBarContext.h); tests fill a CScenesBarContext.
//
// User-interface thread only.

#include "app/OperatorNotice.h"
#include "app/ScreenGroup.h"
#include "scenes/SceneStore.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class IScenesBarContext {
public:
    virtual ~IScenesBarContext() = default;

    virtual int ProcessorType() const = 0;
    // The wall the operator works on.
    virtual int CurrentPanel() const = 0;
    // The processor's group whose windows the wall shows: the group whose scenes its page lists,
    // calls, saves, renames and deletes.
    virtual ScreenGroup GroupShown(int wall) const { return ScreenGroup::OwnGroupOf(wall); }
    // The processor is connected (and read since its connect): a scene call asks a device only then.
    virtual bool ProcessorOnline() const = 0;
    // The logged-in operator's type (1: an operator who may only call scenes).
    virtual int LoginUserType() const = 0;
    // Scene polling runs: the list then calls and edits nothing at the operator's hand.
    virtual bool ScenePolling() const = 0;
    // Calling a scene also calls the matrix layout of the same id.
    virtual bool CallsMatrixScenes() const = 0;
    virtual int LanguageIndex() const = 0;
    virtual CSceneStore& Store() = 0;
    // The SDI matrix's scenes: id and name.
    virtual std::map<int, QString> SdiSceneNames() const = 0;

    // ---- Calling a scene ----
    // The wall's scene call on the group, its windows rebuilt from the store; 0 when it failed.
    virtual int CallWallScene(int sceneId, ScreenGroup group) = 0;
    // The same call told by what it came to; a context that knows only success or failure
    // answers from CallWallScene.
    virtual SceneCallOutcome CallWallSceneWithOutcome(int sceneId, ScreenGroup group)
    {
        return CallWallScene(sceneId, group) ? SceneCallOutcome::Called : SceneCallOutcome::NotCalled;
    }
    // The same call made by a key: the wall names the key as what replaced the windows of any
    // work of the operator's it overtakes.
    virtual SceneCallOutcome CallKeyScene(int sceneId, ScreenGroup group)
    {
        return CallWallSceneWithOutcome(sceneId, group);
    }
    // The scene file of the id applied to an output-channel processor; 0 when it failed.
    virtual int LoadSceneFile(int sceneId) = 0;
    // The processor's scene call; 0 when it failed.
    virtual int CallScene(int group, int sceneId) = 0;
    // The SDI matrix's routes read back after its scene was called.
    virtual void ReadSdiMatrixMap() = 0;
    // The caption bar's quick-call button of the id shows the current scene.
    virtual void MarkCaptionButton(int sceneId) = 0;
    // The caption bar with the quick-call buttons has a window.
    virtual bool HasCaptionBar() const = 0;
    // The main window goes to the task bar.
    virtual void MinimizeMainFrame() = 0;

    // ---- The program functions of the hot keys ----
    // 110: the documents of the program's Doc folder opened.
    virtual void OpenDocFolderFiles() = 0;
    // 111: the main window maximised and the 4K mode's scene called on group 0.
    virtual void HotKeyScene4K() = 0;
    // 112: scene 30 called on the current group, the wall put back as it was before.
    virtual void HotKeyScene30() = 0;
    // The hot keys that could not be registered, shown to the operator once the main window
    // shows.
    virtual void ShowHotkeyConflicts(const QString& text) = 0;

    // ---- Saving a scene ----
    // The wall as the scene on the processor or the upper platform: 1 saved, 0 refused.
    virtual int SaveSceneToDevice(int sceneId, const QString& name, int* outId, int isNew) = 0;
    // The same for that group, whichever group the wall shows now (a context without walls of
    // other groups saves the group shown).
    virtual int SaveGroupSceneToDevice(ScreenGroup /*group*/, int sceneId, const QString& name, int* outId, int isNew)
    {
        return SaveSceneToDevice(sceneId, name, outId, isNew);
    }
    // The windows the wall shows (as the scene of the group it shows), the output-channel routes
    // or the SDI routes into the client's stores; 0 when the scene's file did not take them.
    virtual int SaveGroupScene(int wall, int sceneId, const QString& name, int processorType) = 0;
    // The group's windows as its scene, whichever group the wall shows now: those the wall
    // chosen shows while it shows the group, else (a context without the group's record) those
    // of the group's own wall.
    virtual int SaveSceneOfGroup(ScreenGroup group, int sceneId, const QString& name, int processorType)
    {
        const int wall = GroupShown(CurrentPanel()) == group ? CurrentPanel() : group.OwnWall();
        return SaveGroupScene(wall, sceneId, name, processorType);
    }
    virtual int SaveOutputChannelScene(int sceneId, const QString& name, int processorType) = 0;
    virtual int SaveSdiScene(int sceneId, const QString& name) = 0;

    // ---- Matrix layouts of the scenes ----
    virtual int LoadMatrixLayout(int sceneId) = 0;
    // Switches the loaded layout's routes on the matrices, in the background.
    virtual int StartMatrixLayoutThread() = 0;
    virtual int SaveMatrixLayoutAs(int sceneId) = 0;
    virtual int SetMatrixLayoutName(int sceneId, const QString& name) = 0;
    // The matrix switching page shows the layout names again, when it has a window.
    virtual void RefreshMatrixPanels() = 0;
};

// The plain form: values set directly, the calls recorded in order ("wall 3 0", "caption 3",
// "save 3 name", ...) and answered with the results set here.
class CScenesBarContext : public IScenesBarContext {
public:
    int ProcessorType() const override { return nProcessorType; }
    int CurrentPanel() const override { return nPanel; }
    ScreenGroup GroupShown(int wall) const override
    {
        return nShownGroup >= 0 ? ScreenGroup::Numbered(nShownGroup) : ScreenGroup::OwnGroupOf(wall);
    }
    bool ProcessorOnline() const override { return bOnline; }
    int LoginUserType() const override { return nLoginUserType; }
    bool ScenePolling() const override { return bScenePolling; }
    bool CallsMatrixScenes() const override { return bCallMatrixScene; }
    int LanguageIndex() const override { return nLanguage; }
    CSceneStore& Store() override { return store; }
    std::map<int, QString> SdiSceneNames() const override { return sdiScenes; }

    int CallWallScene(int sceneId, ScreenGroup group) override
    {
        return Record("wall", sceneId, group.Index(), nCallResult);
    }
    int LoadSceneFile(int sceneId) override { return Record("file", sceneId, -1, nCallResult); }
    int CallScene(int group, int sceneId) override { return Record("call", sceneId, group, nCallResult); }
    void ReadSdiMatrixMap() override { calls << QStringLiteral("sdi map"); }
    void MarkCaptionButton(int sceneId) override { Record("caption", sceneId, -1, 1); }
    bool HasCaptionBar() const override { return bCaptionBar; }
    void MinimizeMainFrame() override { calls << QStringLiteral("minimize"); }

    void OpenDocFolderFiles() override { calls << QStringLiteral("documents"); }
    void HotKeyScene4K() override { calls << QStringLiteral("scene 4k"); }
    void HotKeyScene30() override { calls << QStringLiteral("scene 30"); }
    void ShowHotkeyConflicts(const QString& text) override { calls << QStringLiteral("conflicts") + text; }

    int SaveSceneToDevice(int sceneId, const QString& name, int*, int) override
    {
        return Record("device save", sceneId, name, nDeviceSaveResult);
    }
    int SaveGroupScene(int group, int sceneId, const QString& name, int) override
    {
        calls << QStringLiteral("group save %1 %2 %3").arg(group).arg(sceneId).arg(name);
        return 1;
    }
    int SaveOutputChannelScene(int sceneId, const QString& name, int) override
    {
        return Record("channel save", sceneId, name, 1);
    }
    int SaveSdiScene(int sceneId, const QString& name) override
    {
        return Record("sdi save", sceneId, name, nSdiSaveResult);
    }

    int LoadMatrixLayout(int sceneId) override { return Record("layout load", sceneId, -1, 1); }
    int StartMatrixLayoutThread() override
    {
        calls << QStringLiteral("layout thread");
        return 1;
    }
    int SaveMatrixLayoutAs(int sceneId) override { return Record("layout save", sceneId, -1, 1); }
    int SetMatrixLayoutName(int sceneId, const QString& name) override
    {
        return Record("layout name", sceneId, name, 1);
    }
    void RefreshMatrixPanels() override { calls << QStringLiteral("matrix panels"); }

    int nProcessorType = 4;
    int nPanel = 0;
    int nShownGroup = -1;  // the group the wall shows; -1 its own
    bool bOnline = true;
    int nLoginUserType = 0;
    bool bScenePolling = false;
    bool bCallMatrixScene = false;
    int nLanguage = 0;
    bool bCaptionBar = true;
    CSceneStore store;
    std::map<int, QString> sdiScenes;
    int nCallResult = 1;
    int nDeviceSaveResult = 1;
    int nSdiSaveResult = 1;

    QStringList calls;

protected:
    int Record(const char* what, int sceneId, int group, int result)
    {
        calls << (group < 0 ? QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(sceneId)
                            : QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(sceneId).arg(group));
        return result;
    }
    int Record(const char* what, int sceneId, const QString& name, int result)
    {
        calls << QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(sceneId).arg(name);
        return result;
    }
};
