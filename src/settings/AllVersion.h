#pragma once
// "处理器软件版本": the versions of the client software and of the connected processor's control,
// input and output cards in a tree (CVersionTree); "刷新" reads them again.

#include "settings/VersionTree.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CAllVersion;
}

class QTreeWidget;

class CAllVersion : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 481 };

    // The processor is the one on lDeviceHandle.
    CAllVersion(const tagVersionSources& sources, long lDeviceHandle, QWidget* parent = nullptr);
    ~CAllVersion() override;

    // "刷新": the tree anew.
    void OnRefresh();
    QTreeWidget* Tree() const;

private:
    // The dialog wider by what the tree's widest line lacks, up to its screen's free width, so
    // that the operator reads every line whole without scrolling; it never narrows.
    void WidenForLines();

    std::unique_ptr<Ui::CAllVersion> ui;
    tagVersionSources m_sources;
    long m_lDeviceHandle = 0;
};
