#pragma once
// The simple screen-group editor: the screens of one screen group as 100 x 80 cells in a
// scrolled window, onto which the operator drops output channels from the drag tree. A cell
// shows the name of its channel; a double click gives the channel back to the tree.
//
// The assignment lives in SimpScrGroup.ini of the controller's Config folder: section
// "ScreenGroup<g>" with the 0-based group index g, key "<screen number>" = the channel, 0 or
// missing for none. It is read when the grid is built and written only when the host saves.
// A wall whose write fails is held in the program (CScreenGroupsUnsaved) for the next good write
// of the file, and its reads give it meanwhile.
//
// User-interface thread only.

#include "controls/DragTree.h"
#include "display/walls/ScreenCell.h"

#include <QAbstractScrollArea>
#include <QSize>

#include <map>

// What the program holds of each screen-group file whose write failed, by the file's path as the
// file system finds it: each group's screens with their channels, as the processor took them and
// the file did not. The next good write of the file takes them with it; they end with the program,
// as the operator is told.
class CScreenGroupsUnsaved {
public:
    using Groups = std::map<int, std::map<int, int>>;  // group -> screen number -> channel

    static CScreenGroupsUnsaved& GetInstance();
    Groups Held(const QString& path) const;
    // Holds `groups` for the file; none holds nothing.
    void Hold(const QString& path, const Groups& groups);

private:
    std::map<QString, Groups> m_files;
};

class CSimpleScrWnd : public QAbstractScrollArea, public IChannelDropTarget {
    Q_OBJECT
public:
    explicit CSimpleScrWnd(QWidget* parent = nullptr);

    // Set by the host before the grid is built.
    void SetGroupFile(const QString& path) { m_strGroupFile = path; }
    QString GetGroupFile() const { return m_strGroupFile; }
    void SetGroup(int group) { m_nGroup = group; }
    int GetGroup() const { return m_nGroup; }
    // The drawing's size in pixels (columns x 100 + 2 by rows x 80 + 2); the scroll range follows.
    void SetDrawingSize(int width, int height);
    QSize GetDrawingSize() const { return m_szDraw; }
    CDragTree* GetDragTree() const { return m_pDragTree; }

    // rows x columns cells of 100 x 80 pixels from the top left, then every cell's channel from
    // the group's section (names emptied).
    void BuildScreens(int rows, int columns);
    // No screens at all (a wall that is switched off).
    void ClearScreens();
    // Sets the scroll range to the drawing size.
    void OnInitialUpdate();
    // Each cell takes its channel's name in the current language from the tree's channel list; a
    // cell whose channel the list lacks keeps its name.
    void FillNames();
    // Writes every cell's channel into the group's section, with the groups held for the file
    // (one rewrite). False when the file could not be written: the group is then held, and the
    // operator told so.
    bool SaveGroup();
    int GetScreenCount() const { return static_cast<int>(m_listScreens.size()); }
    // The channel of the first cell with that screen number; -1 when there is none.
    int GetScreenGroup(int screenId) const;
    void SetScreenGroup(int screenId, int channel);
    const display::ScreenCellList& GetScreens() const { return m_listScreens; }

    // A channel dropped at the cursor: see DropChannelAt.
    int DropChannel(int channel, const QString& name) override;
    void SetDragSource(CDragTree* tree, int group) override;
    QWidget* DropWidget() override { return viewport(); }

    // A channel dropped at a point of the viewport: the cell there gives its old channel back to
    // the tree first, then shows the new one; 1. No cell there, or a channel the tree does not
    // list (0 or less in any case): 0 and nothing changes.
    int DropChannelAt(const QPoint& viewportPoint, int channel, const QString& name);
    // The cell at a point of the viewport gives its channel back to the tree (any channel but 0,
    // whatever its name) and is left empty. False when there is no cell or no channel there.
    bool ReturnChannelAt(const QPoint& viewportPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The drawing's point under a point of the viewport (the scroll position added).
    CPoint ContentPoint(const QPoint& viewportPoint) const;
    display::tagScreenCell* CellAt(const QPoint& viewportPoint);
    static QString SectionName(int group);
    // Writes the groups into the file, every group the program holds for it: false when the write
    // failed, and the groups are then held for the next good write.
    static bool WriteGroups(const QString& file, const CScreenGroupsUnsaved::Groups& groups);
    bool KnowsChannel(int channel) const;

    display::ScreenCellList m_listScreens;
    bool m_bDragging = false;
    CDragTree* m_pDragTree = nullptr;
    int m_nGroup = 0;
    QSize m_szDraw;
    QString m_strGroupFile;
};
