#pragma once
// The physical output channel and the name of one logical output of the mixed-matrix wall,
// which the wall view's output-channel menu edits. The opener gives the record before the run
// and takes it back after IDOK.

#include "app/MixOutput.h"

#include <QDialog>

#include <memory>

namespace Ui {
class COutputChannelLogPhyMap;
}

class COutputChannelLogPhyMap : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 423 };
    static constexpr int kMinChannel = 1;
    static constexpr int kMaxChannel = 1000;

    explicit COutputChannelLogPhyMap(QWidget* parent = nullptr);
    ~COutputChannelLogPhyMap() override;

    void SetRecord(const tagMixOutput& record);
    tagMixOutput GetRecord() const { return m_record; }

    // OK: a channel outside 1..1000, or none readable, is stored as 1; the name is cut to 63
    // characters.
    void accept() override;
    QWidget* GetDlgItem(int id) const;

private:
    std::unique_ptr<Ui::COutputChannelLogPhyMap> ui;
    tagMixOutput m_record;
};
