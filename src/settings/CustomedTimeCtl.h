#pragma once
// "底图设置": per wall 1 to 4 whether a background picture shows, which uploaded picture and the
// block of screens it covers. The settings are read from Bkmap.ini and the processor, edited in the
// list and on a virtual wall of the row's screens, sent to the processor wall by wall and kept in
// Bkmap.ini and the frame (IBackgroundContext). "选择底图" uploads pictures (CBKPicProcess),
// "删除全部底图" empties the processor's picture memory.
//
// Only what the processor took is kept: a refused or declined wall stops the sending, and it and
// the walls after it keep their stored values; the dialog then stays open. A wall whose setting
// the processor did not give when the dialog opened (a wall group it lacks) is sent only once the
// operator changed its row, so OK can close on a processor of fewer groups than the four rows.

#include "display/walls/VirWall.h"
#include "settings/BackgroundContext.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class CCustomedTimeCtl;
}

class CXListCtrl;

// A picture of the processor's memory: its number (1-based) and name.
struct tagBkPicFile {
    int nNumber = 0;
    QString strName;
};

class CCustomedTimeCtl : public QDialog, public IWallSelectionOwner {
    Q_OBJECT
public:
    enum { IDD = 392 };
    enum { kWalls = 4 };
    // The list's columns.
    enum { kColEnable, kColWall, kColPicture, kColStartRow, kColStartCol, kColHeight, kColWidth };

    // Reads the processor's pictures and Bkmap.ini, then opens (reading the walls' settings from
    // the processor for types 2 and 4).
    explicit CCustomedTimeCtl(IBackgroundContext& context, QWidget* parent = nullptr);
    ~CCustomedTimeCtl() override;

    CXListCtrl* List() const;
    CVirWall* VirtualWall() const { return m_pVirWall; }
    const std::vector<tagBkPicFile>& Pictures() const { return m_vecPictures; }
    const tagWallBackground& Wall(int nWall) const { return m_Walls[nWall]; }
    QWidget* GetDlgItem(int id) const;

    // A row of the list shown on the virtual wall (rows 0..3).
    void ShowRow(int nRow);
    // The virtual wall's chosen block into the selected row.
    void OnWallSelection() override;
    void OnOK();
    void OnChoosePictures();
    void OnDeleteAllPictures();

    // 1 when the wall's background went to the processor, after the size check.
    int ApplyWithPicture(int nWall, int nPicture, int bEnable, int nStartRow, int nStartCol, int nHeight, int nWidth);
    int ApplyWithoutPicture(int nWall, int bEnable, int nStartRow, int nStartCol, int nHeight, int nWidth);

private:
    // The processor's picture names and the four walls of Bkmap.ini.
    void ReadPicturesAndFile();
    void ReadWallsFromDevice();
    void FillList();
    // The row's cells as the operator sees them: enable, picture, start row and column, height, width.
    QStringList RowCells(int nRow) const;
    int SelectedRow() const;
    int SendBackground(int nWall, int nPictureIndex, int bEnable, int nStartRow, int nStartCol, int nHeight,
                       int nWidth);

    std::unique_ptr<Ui::CCustomedTimeCtl> ui;
    IBackgroundContext& m_context;
    CVirWall* m_pVirWall = nullptr;
    std::vector<tagBkPicFile> m_vecPictures;
    tagWallBackground m_Walls[kWalls];
    // Whether the processor gave the wall's setting when the dialog opened; types that read
    // nothing then count every wall as given.
    bool m_bReadFromDevice[kWalls] = {true, true, true, true};
    // Each row's cells as the list was last filled, to tell a row the operator changed.
    QStringList m_filledRows[kWalls];
};
