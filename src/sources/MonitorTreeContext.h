#pragma once
// What the monitor tree reads and asks outside itself: the operator's language and type, the
// group store and the matrix manager it edits, and the wall view that
// drops and double-clicks of matrix inputs reach. The program answers from the frame
// (MakeFrameMonitorTreeContext); tests fill a CMonitorTreeContext.
//
// Points are screen points. User-interface thread only.

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CMainFrame;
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
    // The point lies on an output channel of the current panel fed by that matrix: 1 with the
    // matrix output (the channel marked); 0 on another matrix's channel or on none.
    virtual int DropMatrixInputOnOutput(const QPoint& global, int input, int matrix, int* output) = 0;
    // A window of the current panel with a number lies under the point: 1 with its processor
    // input, sub-input and number.
    virtual int FindWindowAtPoint(const QPoint& global, int* source, int* subInput, int* window) = 0;
    // The matrix input onto the window: the matrix is routed to the window's processor input.
    virtual int DropMatrixInput(int matrix, int input, int window, int source, int subInput) = 0;
    // The matrix input onto a free part of the current panel.
    virtual int DropMatrixInputOnScreen(int matrix, int input, const QPoint& global) = 0;
    // The current panel has a selected output channel of the matrix: 1 with its matrix output
    // (the channel records the input).
    virtual int SetMatrixInputOnSelectedOutput(int input, int matrix, int* output) = 0;
    // The current panel's selected window: 1 with its processor input, sub-input and number.
    virtual int GetSelectedWindow(int* source, int* subInput, int* window) = 0;
    virtual void RepaintWall() = 0;
};

// The plain form over a store and a manager the test owns; the wall answers from its members
// and what the tree asks is recorded in calls, in order.
class CMonitorTreeContext : public IMonitorTreeContext {
public:
    CMonitorTreeContext(CSourceGroupStore& store, CMatrixManager& manager) : m_store(store), m_manager(manager) {}

    int nLanguage = 0;
    int nLoginUserType = 0;
    // The wall: outputs of a matrix under a point (0: none), windows under a point, the selected
    // output and window.
    std::function<int(const QPoint&, int matrix)> outputAt;
    struct Window {
        int source = 0, subInput = 0, window = -1;
    };
    std::function<bool(const QPoint&, Window*)> windowAt;
    int nSelectedOutputMatrix = 0, nSelectedOutput = 0;
    bool bWindowSelected = false;
    Window selectedWindow;
    // "DropMatrixInput m i window source sub", "OnScreen m i", "Repaint", ...
    std::vector<QString> calls;

    int LanguageIndex() const override { return nLanguage; }
    int LoginUserType() const override { return nLoginUserType; }
    CSourceGroupStore& GroupStore() override { return m_store; }
    CMatrixManager& MatrixManager() override { return m_manager; }
    int DropMatrixInputOnOutput(const QPoint& global, int input, int matrix, int* output) override;
    int FindWindowAtPoint(const QPoint& global, int* source, int* subInput, int* window) override;
    int DropMatrixInput(int matrix, int input, int window, int source, int subInput) override;
    int DropMatrixInputOnScreen(int matrix, int input, const QPoint& global) override;
    int SetMatrixInputOnSelectedOutput(int input, int matrix, int* output) override;
    int GetSelectedWindow(int* source, int* subInput, int* window) override;
    void RepaintWall() override { calls.push_back(QStringLiteral("Repaint")); }

private:
    CSourceGroupStore& m_store;
    CMatrixManager& m_manager;
};

// The program's form over a frame (null: the program's main frame, looked up at each call).
std::unique_ptr<IMonitorTreeContext> MakeFrameMonitorTreeContext(CMainFrame* frame);
