// The plain form of the monitor tree's context: what tests fill in.
#include "sources/MonitorTreeContext.h"

#include "app/Language.h"
#include "app/TessalyApp.h"
#include "matrix/MatrixManager.h"
#include "sources/SourceGroupStore.h"

#include <utility>

int CMonitorTreeContext::DropMatrixInputOnMonitor(const QPoint& global, int input, int matrix, int* output)
{
    // Without a monitorAt callback no monitor is ever hit. Zero or a negative result also means
    // none, and then neither the output nor the call list changes.
    const int found = monitorAt ? monitorAt(global, matrix) : 0;
    if (found <= 0)
        return 0;
    *output = found;
    // The matrix is written before the input, the reverse of the parameters: input 5 of matrix 2
    // on monitor 3 gives "OnMonitor 2 5 3".
    calls.push_back(QStringLiteral("OnMonitor %1 %2 %3").arg(matrix).arg(input).arg(found));
    return 1;
}

int CMonitorTreeContext::GetWindowSourceAtPoint(const QPoint& global, int* source, int* subInput, int* window)
{
    // Filled locally so that a miss leaves the caller's three values as they were.
    Window w;
    if (!windowAt || !windowAt(global, &w))
        return 0;
    *source = w.source;
    *subInput = w.subInput;
    *window = w.window;
    return 1;
}

int CMonitorTreeContext::DropMatrixInput(int matrix, int input, int window, int source, int subInput)
{
    calls.push_back(
        QStringLiteral("DropMatrixInput %1 %2 %3 %4 %5").arg(matrix).arg(input).arg(window).arg(source).arg(subInput));
    return 1;
}

DropOutcome CMonitorTreeContext::OpenMatrixInputOnScreen(int input, int matrix, const QPoint&)
{
    // The point is not recorded, and the drop succeeds wherever it lands.
    calls.push_back(QStringLiteral("OnScreen %1 %2").arg(matrix).arg(input));
    return DropOutcome::Dropped;
}

int CMonitorTreeContext::SwitchHighlightedMonitor(int input, int matrix, int* output)
{
    // The highlight belongs to one matrix, so an input of another cannot switch it; an output of 0
    // or less means no highlight.
    if (nHighlightedMatrix != matrix || nHighlightedOutput <= 0)
        return 0;
    *output = nHighlightedOutput;
    calls.push_back(QStringLiteral("OnHighlightedMonitor %1 %2 %3").arg(matrix).arg(input).arg(nHighlightedOutput));
    return 1;
}

int CMonitorTreeContext::GetSelectedWindowSource(int* source, int* subInput, int* window)
{
    if (!bWindowSelected)
        return 0;
    *source = selectedWindow.source;
    *subInput = selectedWindow.subInput;
    *window = selectedWindow.window;
    return 1;
}
