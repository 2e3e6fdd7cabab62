#include "sources/SignalSourceMixMatrixTree.h"

#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"
#include "frame/FrameConfigFiles.h"
#include "frame/MainFrame.h"

namespace {

// How an input of a source type is shown: its picture with and without signal, and the first
// cut mode listed under it (0: none).
struct SourceLook {
    int nType;
    int nWithSignal;
    int nWithoutSignal;
    int nStartMode;
};

constexpr SourceLook kLooks[] = {
    {1, 2, 12, 5},  {2, 1, 11, 0},  {3, 5, 15, 5},   {4, 8, 18, 5},   {5, 6, 16, 0},   {6, 6, 16, 0},
    {7, 0, 10, 5},  {8, 3, 3, 0},   {9, 7, 7, 1},    {10, 0, 10, 5},  {11, 9, 19, 0},  {12, 4, 14, 5},
    {13, 41, 41, 0}, {14, 37, 38, 0}, {15, 39, 40, 0}, {16, 59, 60, 5},
};

const SourceLook* LookOf(int type)
{
    for (const SourceLook& look : kLooks) {
        if (look.nType == type)
            return &look;
    }
    return nullptr;
}

}  // namespace

CSignalSourceMixMatrixTree::CSignalSourceMixMatrixTree(QWidget* parent) : CTreeOptionsCtrl(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(true);
}

int CSignalSourceMixMatrixTree::CreateTree(QWidget* parent, int id)
{
    if (!parent)
        return 0;
    setParent(parent);
    SetDlgCtrlID(this, id);
    const QRect client = parent->contentsRect();
    setGeometry(client.left(), client.top(), qMin(client.width(), kMaxWidth), client.height());
    FillTree(0);
    return 1;
}

void CSignalSourceMixMatrixTree::FillTree(int list)
{
    CMainFrame* frame = m_pFrame ? m_pFrame : GetMainFrame();
    if (g_nProcessorType != 0)
        list = 0;
    if (!frame || list < 0 || list > 3) {
        clear();
        return;
    }
    // The names are the current controller's: the input list is always that controller's.
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    const int language = GetLanguageIndex();
    tagSourceTreeContent content;
    content.sources = frame->m_vecSources[list];
    content.pModes = &frame->m_mapInputCards[0];
    content.nProcessorType = g_nProcessorType;
    content.nameOf = [controller, language](int channel, QString* name) {
        return CSignalSourceStore::GetInstance().GetSourceName(controller, language, channel, name) != 0;
    };
    FillInputs(content);
}

void CSignalSourceMixMatrixTree::FillInputs(const tagSourceTreeContent& content)
{
    ClearState();
    clear();
    for (const tagSourceRecord& record : content.sources) {
        const SourceLook* look = LookOf(record.nCardType);
        if (!look)
            continue;
        const bool signal = record.nValid != 0;
        // Only the odd channel of a type-5 input is an input of its own, and a type-8 input
        // without signal is none.
        if ((record.nCardType == 5 && record.nSlotId % 2 == 0) || (record.nCardType == 8 && !signal))
            continue;
        QString name;
        if (!content.nameOf || !content.nameOf(record.nSlotId, &name))
            continue;
        QTreeWidgetItem* input =
            AddGroupItem(name, static_cast<quint32>(record.nSlotId), signal ? look->nWithSignal : look->nWithoutSignal);
        if (look->nStartMode > 0)
            AddModeItems(input, record, look->nStartMode, content);
    }
}

void CSignalSourceMixMatrixTree::AddModeItems(QTreeWidgetItem* input, const tagSourceRecord& record, int startMode,
                                              const tagSourceTreeContent& content)
{
    if (!content.pModes)
        return;
    const auto entry = content.pModes->find(record.nSlotId);
    if (entry == content.pModes->end())
        return;
    for (const tagSignalMode& mode : entry->second.vecModes) {
        if (mode.id < startMode)
            continue;
        // Quarter modes whose bit is set in the input's mask, and every mode above them, take
        // the second look.
        const bool firstLook = mode.id <= 4 && (record.bySubChannelMask & (1u << (mode.id - 1))) == 0;
        QTreeWidgetItem* item = AddRadioItem(FixedText(mode.name), input, false, firstLook);
        SetItemData(item, static_cast<quint32>(record.nSlotId) * 256 + static_cast<quint32>(mode.id));
    }
}
