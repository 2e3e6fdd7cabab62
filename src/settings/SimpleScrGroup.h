#pragma once
// Which output channel drives each screen of the four walls (processor types 2 and 4). The map
// is read from the processor when the dialog opens; the operator drags channels from the tree on
// the left onto the screens of the wall shown; OK sends every assigned screen to the processor
// and keeps each wall's assignment in SimpScrGroup.ini once the wall went through (a wall the file
// does not take is told, and held in the program for the file's next good write).
//
// A map entry the processor refuses stops the transfer with a message naming the wall and the
// screen, and the dialog stays open: the walls sent before are saved, the one being sent is not.
//
// The dialog reaches the frame through ISimpleScrGroupContext.

#include "app/PanelConfig.h"

#include <QDialog>

#include <map>
#include <memory>

class CDragTree;
class CSimpleScrWnd;
class QPushButton;

namespace Ui {
class CSimpleScrGroup;
}

// What the screen-group dialog needs of the main frame.
class ISimpleScrGroupContext {
public:
    virtual ~ISimpleScrGroupContext() = default;
    virtual tagPanelConfig PanelConfig(int wall) const = 0;
    // The current controller's folder ("...\Controllers\<n>\").
    virtual QString ControllerDir() const = 0;
};

class CSimpleScrGroup : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 390 };
    static constexpr int kWalls = 4;
    static constexpr int kTreeId = 1542;
    static constexpr int kFirstViewId = 5000;

    explicit CSimpleScrGroup(ISimpleScrGroupContext& context, QWidget* parent = nullptr);
    ~CSimpleScrGroup() override;

    // Reads each wall's map from the processor (or the platform) and puts it on the views.
    void LoadOutputMaps();
    // The tree lists every output channel but those assigned on an enabled wall; a disabled
    // wall's screens are cleared.
    void FillChannelTree();
    // Group button k: wall k is shown and takes the tree's drops.
    void ShowWall(int wall);
    int GetShownWall() const { return m_nShownWall; }
    // Numbers the channels anew across the walls (see NumberOutputChannels).
    void OnReset();
    // OK: the map to the processor, wall by wall; closes with IDOK once every wall went through.
    void accept() override;

    CDragTree* Tree() const { return m_pTree; }
    CSimpleScrWnd* View(int wall) const;
    QPushButton* GroupButton(int wall) const;
    QWidget* GetDlgItem(int id) const;

private:
    bool IsWallEnabled(int wall) const;
    // Sends one screen's channel; false (after telling the operator) when it was refused.
    bool SendScreen(int wall, int screen, int channel);
    void ShowRefusal(int wall, int screen);

    std::unique_ptr<Ui::CSimpleScrGroup> ui;
    ISimpleScrGroupContext& m_context;
    CDragTree* m_pTree = nullptr;
    CSimpleScrWnd* m_pViews[kWalls] = {};
    std::map<int, int> m_mapOutputs[kWalls];  // screen (0-based) -> channel, as read
    int m_nShownWall = 0;
};
