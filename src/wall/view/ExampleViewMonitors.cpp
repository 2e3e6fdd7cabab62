// The monitor banks beside the wall.
#include "wall/view/ExampleView.h"

#include "app/SignalSourceStore.h"

// Copies the routing and name of each store entry into the monitor with the same number. Bank 0
// takes the left array and any other value the right one; a monitor the store does not hold keeps
// what it had.
void CExampleView::LoadChannelLabels(int panel, int bank)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const CSignalSourceStore& store = CSignalSourceStore::GetInstance();
    const auto& channels = bank == 0 ? store.GetLeftArray(panel) : store.GetRightArray(panel);
    tagMonitorBank& target = bank == 0 ? m_wall.bank1[panel] : m_wall.bank2[panel];
    for (tagMonitorProp& monitor : target.monitors) {
        const auto it = channels.find(monitor.nNumber);
        if (it == channels.end())
            continue;
        monitor.nOutput = it->second.nOutput;
        monitor.nInput = it->second.nInput;
        monitor.nMatrix = it->second.RelevantMatixIndex;
        monitor.SetLabel(FixedText(it->second.Name));
    }
}
