#pragma once
// Device initialisation: the processor gets a base output timing for its wall and three preset
// scenes that divide screen group 0 evenly into 1, 4 and 8 windows (scenes 1, 2 and 3, device
// scenes 0, 1 and 2); the wall is left showing the single window. The dialog asks first.

#include "app/DeviceRecords.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class CInitMode;
}

class CSceneStore;

// What the initialisation takes from the program.
struct tagInitModeContext {
    long lDeviceHandle = 0;
    CSceneStore* pStore = nullptr;
    // xcode_config.ini of the program folder: [resolution] sset, the base timing.
    QString strConfigPath;
    // The controller's inputs, in the order the presets fill their cells with them.
    std::vector<tagSourceRecord> vecInputs;
    // The source tree's selection (CSignalSourceTree::GetSelectedSourceIndex): 0 when there is none.
    std::function<int(int* out)> selectedSource;
    // Fields 8 and 7 of the current group's panel configuration, kept in the preset scenes.
    int nOutputType = 0;
    int nRefresh = 0;
};

class CInitMode : public QDialog {
    Q_OBJECT
public:
    // The timing sent when the file gives none that is well-formed.
    static constexpr const char* kDefaultTiming = "<sset,0,2250,4400,82,2160,384,3840,88,10,123,49152,0,0>";

    explicit CInitMode(tagInitModeContext context, QWidget* parent = nullptr);
    ~CInitMode() override;

    int DoModal();
    // The base timing to send: the file's "<sset,...>" with its thirteen numbers formatted anew,
    // or the built-in text when the file's value is short, lacks '<' or '>', or is not that form.
    static QByteArray BaseTimingText(const QString& configPath);

    // Opens the preset's windows (mode 1, 4 or 8 windows) on group 0 and keeps those that opened
    // as group 0 of the scene. Nothing is opened without a source (no input and no selection).
    // 0 when the scene could not be stored.
    int CreatePresetScene(int mode, int sceneId, const QString& name);

    // The wall size read on OK (0 until then).
    int m_nWallWidth = 0;
    int m_nWallHeight = 0;

    // OK: the initialisation; the dialog ends with OK only when every preset is in place.
    void accept() override;

private:
    // The steps of OK: true when every preset is in place.
    bool Initialise();

    std::unique_ptr<Ui::CInitMode> m_ui;
    tagInitModeContext m_context;
};
