#pragma once
// "矩阵切换", a page of the navigation bar: one group of controls for each matrix switcher in use on
// the current controller, at most six. In a group the operator switches an input (picked by name)
// to an output number, renames an input, saves the present routes as a numbered matrix layout,
// calls a layout back and, in the first three groups, clears one output. Everything goes through
// the matrix manager; the page keeps nothing but its controls.
//
// The page scrolls its controls (256 pixels wide, to fit the navigation bar, as high as the groups shown) through the
// dialog scroll helper: the form sits on the viewport, and the page's bars, wheel and resizes go
// to the helper, which moves the form. Escape does not reach the bar around it.

#include "controls/ScrollHelper.h"

#include <QAbstractScrollArea>

#include <array>
#include <functional>
#include <memory>

class CAudioVideoSyncMap;
class CMatrixManager;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Ui {
class CMatrixSwitch;
}

class CMatrixSwitch : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kGroups = 6;

    // The manager it switches through and the map whose audio outputs its "X" closes; null: the
    // program's ones.
    explicit CMatrixSwitch(QWidget* parent = nullptr, CMatrixManager* manager = nullptr,
                           CAudioVideoSyncMap* audio = nullptr);
    ~CMatrixSwitch() override;

    // Makes the page a child of parent and fills it; false without a parent.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }

    // Output spins 1..1000, the groups built, the layout lists of matrices 1..6 filled: when the
    // page is made, and on every refresh of the bar.
    void InitPanels();
    // Rebuilds the groups from the matrices in use, each keeping its selected input and output.
    void BuildPanels(int language = 0);
    // Refills the layout list of the group showing matrix matrixId: the first layout chosen, or
    // with bKeepChosen the one chosen before, while the list still has it.
    void RefreshSceneList(int matrixId, bool bKeepChosen = false);
    // The language changed: the groups are built again in it. Returns 1.
    int ApplyLanguage(int nLanguage);

    // Called after a switch, and once a called layout's routes are switched, so the wall shows
    // the new input names.
    void SetWallRepaint(std::function<void()> repaint) { m_fnRepaintWall = std::move(repaint); }
    // Called once an input was renamed here, so the other views of the matrix's names (the
    // Monitor inputs tree, the wall's labels) show the new name at once.
    void SetInputRenamed(std::function<void()> renamed) { m_fnRenamed = std::move(renamed); }

    // Handlers of group g (1..6).
    void OnSwitch(int g);
    void OnRename(int g);
    void OnSaveLayout(int g);
    void OnCallLayout(int g);
    void OnCloseOutput(int g);

    // The matrix id group g shows; 0 when it shows none.
    int GroupMatrixId(int g) const;
    // The scrolled area's size.
    QSize DisplaySize() const;
    void SetDisplaySize(int width, int height);
    const CScrollHelper& ScrollHelper() const { return m_scroll; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The helper moves the form itself.
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Group {
        QGroupBox* box = nullptr;
        QComboBox* inputs = nullptr;
        QPushButton* switchTo = nullptr;
        QLineEdit* output = nullptr;
        QSpinBox* spin = nullptr;
        QPushButton* rename = nullptr;
        QComboBox* layouts = nullptr;
        QPushButton* save = nullptr;
        QPushButton* call = nullptr;
        QPushButton* close = nullptr;  // groups 1..3 only
        int nMatrixId = 0;
    };

    Group* GroupAt(int g);
    void FillGroup(Group& group, int matrixId);
    // The output the edit names, as the spin's position; above the spin's limit it becomes the
    // limit, with the controls showing it.
    int OutputPosition(Group& group, bool lowerToLimit);
    void SetOutputPosition(Group& group, int position);
    // The selected input's item data (matrix id x 65536 + channel); 0 with none selected.
    static int SelectedInputData(const Group& group);

    std::unique_ptr<Ui::CMatrixSwitch> m_ui;
    CScrollHelper m_scroll;
    QWidget* m_pForm;
    CMatrixManager* m_pManager;
    CAudioVideoSyncMap* m_pAudio;
    std::array<Group, kGroups> m_groups;
    std::function<void()> m_fnRepaintWall;
    std::function<void()> m_fnRenamed;
    bool m_bCreated = false;
};
