#pragma once
// Lays a line of text over one channel of the processor, or over one quarter of a four-picture
// channel: text, font, height, colours, start and mode go to the processor in one record on
// Apply, and the settings of each channel and quarter are kept in the controller's
// FontOverlap\font_list.txt when the processor took them. Only a network link carries the
// overlay; over a serial line the dialog says so and sends nothing.
//
// The input and output lists construct it, call SetOverlayTarget and run it modally. It reaches
// the controller list and folder through IFontOverlapContext.

#include "app/DeviceList.h"
#include "settings/FontOverlapSettings.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CFontOverlap;
}

// What the overlay dialog needs of the program around it.
class IFontOverlapContext {
public:
    virtual ~IFontOverlapContext() = default;
    // A copy of the current controller's record.
    virtual tagControllerInfo CurrentController() const = 0;
    // The current controller's folder ("...\Controllers\<n>\").
    virtual QString ControllerDir() const = 0;
};

// The program's answer: the controller list's current controller and its folder below the
// program folder.
class CAppFontOverlapContext : public IFontOverlapContext {
public:
    tagControllerInfo CurrentController() const override;
    QString ControllerDir() const override;
};

class CFontOverlap : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 350 };

    explicit CFontOverlap(QWidget* parent = nullptr);
    explicit CFontOverlap(IFontOverlapContext& context, QWidget* parent = nullptr);
    ~CFontOverlap() override;

    // The channel, its kind (9 four-picture, 1 VGA, other) and the quarter (1..4; 1 for other
    // kinds); loads the settings kept for them.
    void SetOverlayTarget(int nChannel, int nChannelType, int nQuadrant);

    // "应用": keeps the settings and sends the overlay; the file is given its old content back
    // when the processor does not take it. True when both took it. A file that does not take
    // the settings is told, and nothing is sent.
    bool OnApply();
    // "确定": applies, then closes, unless the file did not take the settings: the dialog then
    // stays open with what was typed.
    void OnOK();
    // "字体", "前景色", "背景色" and the hidden edge colour.
    void OnFont();
    void OnFrontColor();
    void OnBackColor();
    void OnEdgeColor();

    const tagOverlaySettings& Settings() const { return m_settings; }
    QWidget* GetDlgItem(int id) const;

    int m_nChannel = 0;
    int m_nChannelType = 0;
    int m_nQuadrant = 1;

private:
    void OnInitDialog();
    void ShowSettings();
    bool SaveSettings();
    QString SettingsFile() const;
    // The list entry of the stored mode index.
    void SelectMode();

    std::unique_ptr<Ui::CFontOverlap> ui;
    IFontOverlapContext& m_context;
    tagOverlaySettings m_settings;
    COLORREF m_crEdge = 0;  // the hidden edge colour: chosen, never sent
    bool m_bNotWritten = false;  // the last Apply's file did not take the settings
};
