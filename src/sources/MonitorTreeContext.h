#pragma once
// What the monitor tree reads and asks outside itself: the operator's language and type, the
// group store and the matrix manager it edits, and the wall view that
// drops and double-clicks of matrix inputs reach. The program answers from the frame's wall view
// (frame/sources/FrameMonitorTreeContext.h); tests fill a CMonitorTreeContext or give a view of their own.
//
// Points are screen points. User-interface thread only.

#include "app/OperatorNotice.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CMatrixManager;
class CSourceGroupStore;

class IMonitorTreeContext {
public:
    virtual ~IMonitorTreeContext() = default;

    virtual int LanguageIndex() const = 0;
    // The logged-in operator's type (0: administrator, the only one with a context menu).
    virtual int LoginUserType() const = 0;
    virtual CSourceGroupStore& GroupStore() = 0;
    virtual CMatrixManager& MatrixManager() = 0;

    // ---- The wall view ----
    // The point lies on a monitor of the current panel's banks fed by that matrix: 1 with the
    // matrix output (the monitor shows the input from then on); 0 on another matrix's monitor
    // or on none.
    virtual int DropMatrixInputOnMonitor(const QPoint& global, int input, int matrix, int* output) = 0;
    // A window of the current panel with a number lies under the point: 1 with its processor
    // input, sub-input and number.
    virtual int GetWindowSourceAtPoint(const QPoint& global, int* source, int* subInput, int* window) = 0;
    // The matrix input into the window that shows the processor input and sub-input.
    virtual int DropMatrixInput(int matrix, int input, int window, int source, int subInput) = 0;
    // The matrix input onto a free screen of the current panel: what the drop came to.
    virtual DropOutcome OpenMatrixInputOnScreen(int input, int matrix, const QPoint& global) = 0;
    // The current panel has a highlighted monitor of the matrix: 1 with its matrix output (the
    // monitor shows the input from then on).
    virtual int SwitchHighlightedMonitor(int input, int matrix, int* output) = 0;
    // The current panel's selected window: 1 with its processor input, sub-input and number.
    virtual int GetSelectedWindowSource(int* source, int* subInput, int* window) = 0;
    virtual void RepaintWall() = 0;
    // A matrix input was renamed in the tree: the other views of the matrix's names (the matrix
    // page, the wall's labels) show it again.
    virtual void MatrixInputRenamed() {}
};

// The plain form over a store and a manager the test owns; the wall answers from its members
// and what the tree asks is recorded in calls, in order.
class CMonitorTreeContext : public IMonitorTreeContext {
public:
    CMonitorTreeContext(CSourceGroupStore& store, CMatrixManager& manager) : m_store(store), m_manager(manager) {}

    int nLanguage = 0;
    int nLoginUserType = 0;
    // The wall: the matrix output of a monitor of the matrix under a point (0: none), windows
    // under a point, the highlighted monitor and the selected window.
    std::function<int(const QPoint&, int matrix)> monitorAt;
    struct Window {
        int source = 0, subInput = 0, window = -1;
    };
    std::function<bool(const QPoint&, Window*)> windowAt;
    int nHighlightedMatrix = 0, nHighlightedOutput = 0;
    bool bWindowSelected = false;
    Window selectedWindow;
    // "DropMatrixInput m i window source sub", "OnScreen m i", "Repaint", ...
    std::vector<QString> calls;

    int LanguageIndex() const override { return nLanguage; }
    int LoginUserType() const override { return nLoginUserType; }
    CSourceGroupStore& GroupStore() override { return m_store; }
    CMatrixManager& MatrixManager() override { return m_manager; }
    int DropMatrixInputOnMonitor(const QPoint& global, int input, int matrix, int* output) override;
    int GetWindowSourceAtPoint(const QPoint& global, int* source, int* subInput, int* window) override;
    int DropMatrixInput(int matrix, int input, int window, int source, int subInput) override;
    DropOutcome OpenMatrixInputOnScreen(int input, int matrix, const QPoint& global) override;
    int SwitchHighlightedMonitor(int input, int matrix, int* output) override;
    int GetSelectedWindowSource(int* source, int* subInput, int* window) override;
    void RepaintWall() override { calls.push_back(QStringLiteral("Repaint")); }

private:
    CSourceGroupStore& m_store;
    CMatrixManager& m_manager;
};
