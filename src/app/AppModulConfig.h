#pragma once
// The module configuration dialog: the operator switches six feature areas on or off and sets two
// flags of the global settings file. The frame rebuilds its ribbon and navigation pages after OK.
//
// The dialog only moves check states; ReadChoices and ApplyChoices hold what it reads and writes,
// so they can be driven without a window.

#include <QDialog>

#include <map>

class QCheckBox;

class CAppModulConfig : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 578 };
    // Control ids of the check boxes (GetBox) and their object names ("check1747", ...).
    enum {
        IDC_ALARM_LINKED = 1747,
        IDC_DEPEND_MONITOR = 1748,
        IDC_AUDIO_VIDEO_SYNC = 1749,
        IDC_MATRIX_CONTROL = 1750,
        IDC_SCREEN_CONTROL = 1751,
        IDC_SCENE_CONTROL = 1752,
        IDC_DECODER_URL_SYNC = 1753,  // hidden
        IDC_CALL_MATRIX_SCENE = 1754,
    };

    struct tagChoices {
        bool bAlarmLinkedControl = false;
        bool bDependMonitor = false;
        bool bAudioVideoSync = false;
        bool bMatrixControl = false;
        bool bScreenControl = false;
        bool bSceneControl = false;
        bool bDecoderUrlSync = false;   // the inverse of g_bDecoderUseI2C
        bool bCallMatrixScene = false;  // g_bCallMatrixScene
    };

    // The switches as they stand (a switch counts as on when non-zero; the matrix-scene flag only
    // when it is 1).
    static tagChoices ReadChoices();
    // Stores the switches (CModuleConfig writes AppModule.ini), and writes g_bDecoderUseI2C and
    // g_bCallMatrixScene to Controllers\Config\setting.ini, setting them when the file takes them
    // (else they stay as they were, told in the status bar).
    static void ApplyChoices(const tagChoices& choices);

    explicit CAppModulConfig(QWidget* parent = nullptr);
    ~CAppModulConfig() override;

    // The check box of a control id, nullptr for any other id.
    QCheckBox* GetBox(int id) const;

    // OK: applies the ticked boxes, then closes. Cancel (reject) changes nothing.
    void accept() override;

private:
    void OnInitDialog();
    tagChoices ChoicesFromBoxes() const;
    bool IsTicked(int id) const;

    std::map<int, QCheckBox*> m_boxes;
};
