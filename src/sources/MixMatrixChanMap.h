#pragma once
// The mixed-matrix processor's logical ids (type 5): each bound to a physical input channel and
// a mode, picked from the source list on the left. OK sends every row to the processor; a row
// the processor refuses stops the sending with a message naming its logical id, and the dialog
// stays open. Reset puts the processor's own map back and closes only when the processor took it.
//
// The dialog reaches the frame through IMixMatrixChanMapContext.

#include "app/DeviceRecords.h"
#include "app/MixOutput.h"

#include <QDialog>

#include <memory>
#include <vector>

class CSignalSourceMixMatrixTree;
class ISourceTreeContext;
class QTreeWidget;

namespace Ui {
class CMixMatrixChanMap;
}

// What the channel map dialog needs of the main frame.
class IMixMatrixChanMapContext {
public:
    virtual ~IMixMatrixChanMapContext() = default;
    // The current controller's inputs: only those (and no audio input) can be bound.
    virtual std::vector<tagSourceRecord> Sources() const = 0;
    // The map the list starts from.
    virtual std::vector<tagMixOutput> LogPhyMap() const = 0;
    // What the dialog's input list reads and changes (the list is filled from it when made).
    virtual std::unique_ptr<ISourceTreeContext> MakeSourceTreeContext() = 0;
};

class CMixMatrixChanMap : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 422 };
    static constexpr int kListId = 1639;

    explicit CMixMatrixChanMap(IMixMatrixChanMapContext& context, QWidget* parent = nullptr);
    ~CMixMatrixChanMap() override;

    // "增加": a row for the chosen input, numbered after the last one.
    void OnAdd();
    // "替换": the selected row takes the chosen input.
    void OnReplace();
    // "<<<<" (hidden): removes the selected row and numbers the rows anew.
    void OnDelete();
    // "重置": the processor's own map; closes with IDOK when the processor took it.
    void OnReset();
    // OK: every row to the processor, in order.
    void accept() override;

    CSignalSourceMixMatrixTree* Tree() const { return m_pTree; }
    QTreeWidget* List() const;
    QWidget* GetDlgItem(int id) const;
    // The rows as {logical, physical, mode}, in order.
    std::vector<tagMixOutput> Rows() const;

private:
    // The input the tree's selection names: channel and mode; false for none, for an input the
    // controller does not have and for an audio input.
    bool ChosenInput(int* channel, int* mode) const;
    void AddRow(int logical, int physical, int mode);
    static void SetRowValues(class QTreeWidgetItem* row, int physical, int mode);

    std::unique_ptr<Ui::CMixMatrixChanMap> ui;
    IMixMatrixChanMapContext& m_context;
    CSignalSourceMixMatrixTree* m_pTree = nullptr;
};
