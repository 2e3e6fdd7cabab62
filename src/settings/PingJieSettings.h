#pragma once
// The splicing dialog: for each wall of the current controller whether it is enabled, how its
// screens are combined, its output type and timing, its wall kind and size, its logical grid, its
// monitor banks and its maximum window count, one wall output page per wall. OK applies every
// enabled wall to the processor, wall by wall, stores its keys in setting.ini and takes the values
// into the main frame's panel records; Cancel sends the stored enable state and grid again.
//
// Processor types 2 and 4 get four pages, the mixed matrix (type 5) one, other types none. The
// dialog reaches the frame through ISplicingContext.

#include "app/PanelConfig.h"
#include "app/ResolutionTiming.h"

#include <QDialog>

#include <memory>

class CControlSettingOutput;
class QCheckBox;
class QTabWidget;

namespace Ui {
class CPingJieSettings;
}

// What the splicing dialog needs of the main frame.
class ISplicingContext {
public:
    virtual ~ISplicingContext() = default;
    // The four panel records, read by the pages and written by OK.
    virtual tagPanelConfig* PanelConfigs() = 0;
    // The global settings file the splicing keys go to.
    virtual QString SettingFile() const = 0;
    // The current controller: the number in the names of the splicing sections.
    virtual int ControllerIndex() const = 0;
    // After OK: the wall's windows are reset and the groups laid out again.
    virtual void ResetAllWindows() = 0;
    virtual void BuildGroupGeometry(int panel) = 0;
    virtual void CenterGroupInView(int panel) = 0;
    virtual void ReloadScenes(int group) = 0;
};

class CPingJieSettings : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 273 };
    // Nonzero results of ApplyWallToDevice: the grid was refused (kCombinationRefused) or the
    // output timing (kResolutionRefused).
    static constexpr int kCombinationRefused = -1;
    static constexpr int kResolutionRefused = 1;

    explicit CPingJieSettings(ISplicingContext& context, QWidget* parent = nullptr);
    ~CPingJieSettings() override;

    // Hides or shows tabs for a number of walls (no control asks for it).
    void ShowPages(int n);

    // The page of a wall; null for a wall without one.
    CControlSettingOutput* Page(int wall) const;
    QCheckBox* EnableBox(int wall) const;
    QTabWidget* TabWindow() const;

    // Each wall in turn: its enable state, and for an enabled wall its grid and timing to the
    // processor and its keys to setting.ini. Stops at the first wall refused (after telling the
    // operator); the walls before stay applied and saved. 1 when every wall went through. The
    // keys go in one write; a write the file does not take is told, the keys kept in the program
    // (the frame's records) for the next OK whose write succeeds.
    int ApplyAndSave();
    // The wall's grid (count: the windows it may hold) and timing to the processor; wall -1 is
    // the mixed matrix's one wall, which takes the timing only. 0 on success, else
    // kCombinationRefused or kResolutionRefused.
    int ApplyWallToDevice(int wall, const tagPanelConfig& record, const tagRESOLUTION_TIMING& timing, int count);

    // OK: the window budget, ApplyAndSave, then the frame's records and the wall view.
    void accept() override;
    // Cancel and the close box: the stored enable state and grid of each wall go to the
    // processor again.
    void reject() override;

private:
    void InitPages();
    void InitEnableChecks();
    bool WithinWindowBudget();
    int ApplyAndSaveWalls();
    int ApplyAndSaveMixMatrix();
    void TakeWallsIntoRecords();
    void TakeMixMatrixIntoRecord();
    // The nine splicing keys of a wall.
    void WriteWallKeys(int wall, const tagPanelConfig& record);
    void ShowRefusal(int result, const tagPanelConfig& record);
    bool ForFourWalls() const;

    std::unique_ptr<Ui::CPingJieSettings> ui;
    ISplicingContext& m_context;
    CControlSettingOutput* m_pages[4] = {};
    QCheckBox* m_boxes[4] = {};
};
