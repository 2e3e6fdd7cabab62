#pragma once
// The screen-matrix link of one matrix kind: for every screen of a panel, the matrix output of
// that kind that feeds it. The panel's settings dialog hands in copies of the panel's
// configuration and of its per-screen link records; after OK it takes the records back.
//
// A screen's matrix output of each kind sits in a field of its own of the link record; -1 means
// none.

#include "app/ConfigFileRecords.h"
#include "app/PanelConfig.h"

#include <QDialog>

#include <memory>
#include <vector>

class QTableWidget;

namespace Ui {
class CScrMatrixLink;
}

// The matrix kinds of the screen links, numbered as the matrix types of the same names.
enum : int {
    kMatrixKindDvi = 1,
    kMatrixKindVga = 2,
    kMatrixKindComposite = 3,
    kMatrixKindRgb = 4,
};

class CScrMatrixLink : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 432 };
    static constexpr int kPropListId = 1;
    static constexpr int kMinOutput = -1;
    static constexpr int kMaxOutput = 1024;
    // The string ids of the two column headers.
    static constexpr unsigned kScreenHeaderString = 1210;
    static constexpr unsigned kOutputHeaderString = 1084;

    explicit CScrMatrixLink(QWidget* parent = nullptr);
    ~CScrMatrixLink() override;

    // The panel (of which the column and row counts give the screens), its link records, the
    // kind edited and the input code that asked (kept for the caller): one row per screen.
    void SetParams(const tagPanelConfig& config, const std::vector<tagScreenColorEntry>& links, int kind,
                   int inputCode);
    // The link records, changed by OK.
    const std::vector<tagScreenColorEntry>& GetLinks() const { return m_vecLinks; }
    int GetKind() const { return m_nKind; }
    int GetInputCode() const { return m_nInputCode; }

    // The field of the record that holds the matrix output of the kind; null for another kind.
    static int* PortField(tagScreenColorEntry& entry, int kind);
    static int PortOf(const tagScreenColorEntry& entry, int kind);

    QTableWidget* PropList() const;
    // OK: every row's text into the kind's field of its screen's record (empty: -1).
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillRows();

    std::unique_ptr<Ui::CScrMatrixLink> ui;
    tagPanelConfig m_PanelConfig = {};
    std::vector<tagScreenColorEntry> m_vecLinks;
    int m_nKind = 0;
    int m_nInputCode = 0;
};
