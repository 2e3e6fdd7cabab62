#include "scenes/ScenesBar.h"

#include "app/AlarmInfo.h"
#include "app/ControlId.h"
#include "app/DialogResult.h"
#include "app/Language.h"
#include "app/HotkeyManager.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/RunOnThread.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/KeyHook.h"
#include "platform/RuntimeLibrary.h"
#include "platform/VirtualKeys.h"
#include "scenes/ModifyScence.h"
#include "ui/BarFonts.h"
#include "ui/PopupMenu.h"
#include "ui/WholeItemTips.h"
#include "ui/WindowFront.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcScenesBar, "tessaly.scenes.bar", QtWarningMsg)

platform::CRuntimeLibrary* g_hKeyHookModule = nullptr;
bool g_bHookCallBusy = false;

namespace {

constexpr uint kSaveDoneText = 1015;      // "覆盖预案文件成功!"
constexpr uint kSaveFailedText = 1016;    // "覆盖预案失败!"
constexpr uint kDeleteConfirmText = 1017; // "要覆删除该场景?"
constexpr uint kNameColumnTitle = 1060;   // "预案名称"
constexpr uint kIdColumnTitle = 1064;     // "序号"
constexpr int kIdColumnWidth = 80;
constexpr int kNameColumnWidth = 220;
constexpr int kImageSize = 16;
constexpr int kImageCount = 2;

// Operators of these types edit scenes; any other type only calls them.
constexpr int kEditingUserTypes[] = {0, 2, 3};

struct MenuEntry {
    int command;
    const char* chinese;
    const char* traditional;
    const char* english;
};

// Menu 132, sub-menu 0.
constexpr MenuEntry kSceneMenu[] = {
    {CScenesBar::ID_OPEN_SCENE, "打开", "打開", "Open"},
    {CScenesBar::ID_SAVE_SCENE, "保存", "保存", "Save"},
    {CScenesBar::ID_EDIT_SCENE, "编辑", "編輯", "Edit"},
    {CScenesBar::ID_DELETE_SCENE, "删除", "刪除", "Delete"},
    {CScenesBar::ID_POLL_SETTINGS, "轮巡设置", "輪巡設置", "Polling Settings"},
};

void RemoveEntry(QMenu& menu, int command)
{
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() == command) {
            delete action;
            return;
        }
    }
}

// A row: column 0 sorts by the scene id, column 1 by the names as the list shows them.
class CSceneRow : public QTreeWidgetItem {
public:
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1)
            return text(1).compare(other.text(1)) < 0;
        return data(0, Qt::UserRole).toInt() < other.data(0, Qt::UserRole).toInt();
    }
};

constexpr int kImageRole = Qt::UserRole + 1;

// The key plug-in's callback. It may come from any thread: the request is handled on the list's
// own, and not at all once the list is gone.
void PostHookRequest(void* context, int request, int kind, int value)
{
    auto* bar = static_cast<CScenesBar*>(context);
    PostToThreadOf(
        bar,
        [bar, request, kind, value] {
            if (request == platform::kKeyHookSceneRequest)
                bar->OnHookCallScene(static_cast<quintptr>(kind), value);
            else if (request == platform::kKeyHookMinimizeRequest)
                bar->OnHookMinimize();
        });
}

QKeySequence HookKeySequence(const platform::KeyHookKey& key)
{
    Qt::KeyboardModifiers modifiers;
    if (key.modifiers & platform::kModControl)
        modifiers |= Qt::ControlModifier;
    if (key.modifiers & platform::kModAlt)
        modifiers |= Qt::AltModifier;
    if (key.modifiers & platform::kModShift)
        modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(platform::VirtualKeyToQtKey(key.vk))));
}

}  // namespace

CScenesBar::CScenesBar(QWidget* parent) : QTreeWidget(parent)
{
    ShowWholeItemTips(this);
}

CScenesBar::~CScenesBar()
{
    ReleaseKeyboardHook();
    // A desktop grab outlives the object that asked for it: the keys go with their owner.
    CHotkeyManager& keys = CHotkeyManager::GetInstance();
    if (keys.GetOwnerWindow() == this) {
        keys.UnregisterHotkeys();
        keys.SetOwnerWindow(nullptr);
    }
}

void CScenesBar::SetDefaultContext(std::unique_ptr<IScenesBarContext> context)
{
    if (!m_context || m_context == m_frameContext.get())
        m_context = context.get();
    m_frameContext = std::move(context);
}

void CScenesBar::SetContext(IScenesBarContext* context)
{
    m_context = context ? context : m_frameContext.get();
}

int CScenesBar::Create(QWidget* parent, uint id)
{
    if (!parent)
        return 0;
    setParent(parent);
    SetDlgCtrlID(this, static_cast<int>(id));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(kImageSize, kImageSize));
    setColumnCount(2);
    m_images = CImageStrip(CImageStrip::DrawStrip(kImageCount, kImageSize), QSize(kImageSize, kImageSize));
    QHeaderView* columns = header();
    columns->setStretchLastSection(false);
    columns->setSectionsClickable(true);
    columns->resizeSection(0, kIdColumnWidth);
    columns->resizeSection(1, kNameColumnWidth);
    connect(columns, &QHeaderView::sectionClicked, this, &CScenesBar::SortByColumn);
    m_bCreated = true;
    RelabelColumns();
    InstallKeyboardHook();
    InstallHotkeys();
    return 1;
}

void CScenesBar::RelabelColumns()
{
    if (m_bCreated)
        setFont(GetBarsRegularFont());
    setHeaderLabels({LoadResourceString(kIdColumnTitle), LoadResourceString(kNameColumnTitle)});
    headerItem()->setTextAlignment(0, Qt::AlignCenter);
}

// ---- The rows ------------------------------------------------------------------------------------

QTreeWidgetItem* CScenesBar::AppendRow(int sceneId, int image)
{
    auto* row = new CSceneRow;
    row->setData(0, Qt::UserRole, sceneId);
    row->setData(0, kImageRole, image);
    row->setText(0, QString::number(sceneId));
    row->setTextAlignment(0, Qt::AlignCenter);
    row->setIcon(0, m_images.GetImage(image));
    addTopLevelItem(row);
    return row;
}

QTreeWidgetItem* CScenesBar::FindRow(int sceneId) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        if (row->data(0, Qt::UserRole).toInt() == sceneId)
            return row;
    }
    return nullptr;
}

QTreeWidgetItem* CScenesBar::SelectedItem() const
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    return rows.isEmpty() ? nullptr : rows.front();
}

int CScenesBar::RowSceneId(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

QString CScenesBar::RowName(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(1) : QString();
}

int CScenesBar::RowImage(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kImageRole).toInt() : -1;
}

int CScenesBar::SelectedRow() const
{
    const QTreeWidgetItem* item = SelectedItem();
    return item ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

int CScenesBar::ReloadScenes(int group)
{
    if (!m_bCreated)
        return 0;
    // A refill comes at every scene call on the group shown, also while the operator has a menu or
    // dialog of a row open (which holds the row's key, never the row): the rows are built anew,
    // sorted as the operator sorted them, with the scene chosen chosen again and the view where it
    // was scrolled.
    const QTreeWidgetItem* chosenRow = m_nRowsGroup >= 0 ? SelectedItem() : nullptr;
    const int chosen = chosenRow ? chosenRow->data(0, Qt::UserRole).toInt() : 0;
    const int scrolled = verticalScrollBar()->value();
    clear();
    CSceneStore& store = m_context->Store();
    const int deviceScenes = store.GetDeviceSceneCount();
    for (int id = 1; id <= deviceScenes; ++id)
        AppendRow(id, kImageDeviceScene);
    for (int id = deviceScenes + 1; id <= kListedScenes; ++id)
        AppendRow(id, kImageClientScene);
    std::vector<tagSceneGroup> headers;
    store.GetGroupHeaders(store.IsGroupSceneSupported() ? group : 0, headers);
    for (const tagSceneGroup& h : headers) {
        if (!h.valid)
            continue;
        if (QTreeWidgetItem* row = FindRow(h.no))
            row->setText(1, h.name);
    }
    m_nRowsGroup = group;
    if (m_nSortColumn >= 0)
        sortItems(m_nSortColumn, m_sortOrder);
    if (QTreeWidgetItem* row = chosen ? FindRow(chosen) : nullptr) {
        setCurrentItem(row);
        row->setSelected(true);
    }
    // The new rows laid out first, so that the scroll range holds them.
    doItemsLayout();
    verticalScrollBar()->setValue(scrolled);
    return 1;
}

int CScenesBar::ReloadSdiScenes()
{
    if (!m_bCreated)
        return 0;
    m_nRowsGroup = -1;
    clear();
    const int deviceScenes = m_context->Store().GetDeviceSceneCount();
    for (int id = 1; id <= deviceScenes; ++id)
        AppendRow(id, kImageDeviceScene);
    for (const auto& [id, name] : m_context->SdiSceneNames())
        if (QTreeWidgetItem* row = FindRow(id))
            row->setText(1, name);
    return 1;
}

int CScenesBar::SelectScene(int sceneId, int bringToFront)
{
    if (!m_bCreated)
        return 0;
    // The operator's open dialog or menu stays over the window.
    if (bringToFront)
        BringToFrontUnderOwnDialogs(window());
    setFocus();
    QTreeWidgetItem* row = FindRow(sceneId);
    if (!row)
        return 0;
    setCurrentItem(row);
    row->setSelected(true);
    scrollToItem(row, QAbstractItemView::EnsureVisible);
    return 1;
}

void CScenesBar::SortByColumn(int column)
{
    // A second click on the same column turns the order round.
    m_sortOrder = column == m_nSortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_nSortColumn = column;
    sortItems(column, m_sortOrder);
}

// ---- Calling a scene -----------------------------------------------------------------------------

void CScenesBar::CallMatrixScene(int sceneId)
{
    if (!m_context->CallsMatrixScenes())
        return;
    WriteLog(GetLogDir(), 0, "\n调取矩阵场景 ID =%d ", sceneId);
    m_context->LoadMatrixLayout(sceneId);
    m_context->StartMatrixLayoutThread();
}

void CScenesBar::OnOpenScene()
{
    if (const std::optional<tagSceneRowKey> key = SelectedKey())
        OpenScene(*key);
}

void CScenesBar::OpenScene(const tagSceneRowKey& key)
{
    const int id = key.nSceneId;
    const ScreenGroup group = key.group;
    // A scene call may fail deep in a device layer; the list stays usable whatever it threw.
    try {
        int result = 0;
        std::optional<SceneCallOutcome> outcome;  // the wall's calls tell what they came to
        const int type = m_context->ProcessorType();
        switch (type) {
        case 2:
        case 4:
            outcome = m_context->CallWallSceneWithOutcome(id, group);
            if (*outcome != SceneCallOutcome::NotConnected)
                CallMatrixScene(id);
            break;
        case 5:
            outcome = m_context->CallWallSceneWithOutcome(id, group);
            break;
        case 1:
        case 3:
            // The scene files of these processors go to the processor alone; not connected,
            // nothing is sent nor marked, and the operator is told to connect.
            if (!m_context->ProcessorOnline())
                outcome = SceneCallOutcome::NotConnected;
            else
                result = m_context->LoadSceneFile(id);
            break;
        case 6:
            // The SDI matrix marks no caption button.
            if (!m_context->ProcessorOnline()) {
                NotifySceneOutcome(group.Index(), id, SceneCallOutcome::NotConnected);
            } else if (m_context->SdiSceneNames().count(id)) {
                const bool called = m_context->CallScene(0, id) != 0;
                NotifySdiSceneCall(id, called);
                if (called)
                    m_context->ReadSdiMatrixMap();
            }
            break;
        default:
            break;
        }
        if (outcome) {
            result = *outcome == SceneCallOutcome::Called ? 1 : 0;
            NotifySceneOutcome(group.Index(), id, *outcome);
        } else if (type >= 1 && type <= 5) {
            // The SDI matrix's scenes are not the groups' scenes.
            NotifySceneCall(group.Index(), id, result != 0);
        }
        if (result)
            m_context->MarkCaptionButton(id);
    } catch (...) {
        WriteLog(GetLogDir(), 0, "场景列表: 调取场景%d时出现异常", id);
    }
}

// ---- Editing scenes ------------------------------------------------------------------------------

ScreenGroup CScenesBar::WallGroup() const
{
    return m_context->GroupShown(m_context->CurrentPanel());
}

int CScenesBar::StoreGroup(ScreenGroup group) const
{
    return m_context->Store().IsGroupSceneSupported() ? group.Index() : 0;
}

std::optional<CScenesBar::tagSceneRowKey> CScenesBar::SelectedKey() const
{
    const QTreeWidgetItem* row = SelectedItem();
    if (!row)
        return std::nullopt;
    // The group whose names the rows show: the wall may have turned to another group since, and
    // the page follows it once that change's own handler has returned.
    const ScreenGroup group = m_nRowsGroup >= 0 ? ScreenGroup::Numbered(m_nRowsGroup) : WallGroup();
    return tagSceneRowKey{group, row->data(0, Qt::UserRole).toInt(), row->text(1)};
}

bool CScenesBar::SetSceneName(const tagSceneRowKey& key, const QString& name)
{
    return m_context->Store().RenameScene(key.nSceneId, StoreGroup(key.group), name);
}

bool CScenesBar::Prompt(uint stringId)
{
    CAlarmInfo box(this);
    box.SetText(LoadResourceString(stringId));
    return box.DoModal() == IDOK;
}

std::optional<QString> CScenesBar::AskSceneName(const tagSceneRowKey& key)
{
    CModifyScence dialog(this);
    dialog.SetScene(key.nSceneId, key.name);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    QString name;
    dialog.GetName(name);
    return name;
}

void CScenesBar::OnSaveScene()
{
    if (const std::optional<tagSceneRowKey> key = SelectedKey())
        SaveScene(*key);
}

void CScenesBar::SaveScene(const tagSceneRowKey& key)
{
    const std::optional<QString> asked = AskSceneName(key);
    if (!asked)
        return;
    const QString& name = *asked;
    const int id = key.nSceneId;
    const int type = m_context->ProcessorType();
    int saved = 0;
    if (id >= 1) {
        int outId = 0;
        saved = m_context->SaveGroupSceneToDevice(key.group, id, name, &outId, 1);
        // The SDI matrix's scene is the routing the program keeps: a store that cannot keep it (its
        // file is another's) has not saved it, whatever the devices took.
        if (saved && type == 6 && !m_context->SaveSdiScene(id, name))
            saved = 0;
        if (saved)
            SetSceneName(key, name);
    }
    // A save the devices refused stores nothing, whatever the id: the client's own copy of a
    // scene would otherwise disagree with what the devices hold.
    // The program's own copy is written before the operator hears of the save: a copy its file
    // does not take is put back (the status bar names the file), and the save is told as failed.
    if (!saved || !KeepSceneOnClient(type, key, name)) {
        Prompt(kSaveFailedText);
        return;
    }
    Prompt(kSaveDoneText);
    SceneNamed(key, name);
}

bool CScenesBar::KeepSceneOnClient(int type, const tagSceneRowKey& key, const QString& name)
{
    switch (type) {
    case 2:
    case 4:
    case 5:
        // The group's windows as the scene of that group; the matrix layout of the scene's number
        // goes with a scene the program keeps.
        if (!m_context->SaveSceneOfGroup(key.group, key.nSceneId, name, type))
            return false;
        m_context->SaveMatrixLayoutAs(key.nSceneId);
        return true;
    case 1:
    case 3:
        return m_context->SaveOutputChannelScene(key.nSceneId, name, type) != 0;
    default:
        return true;
    }
}

void CScenesBar::SceneNamed(const tagSceneRowKey& key, const QString& name)
{
    // The row shows the name while the page lists the names of that group; a page that lists
    // another group's shows it when it lists that group again, from the store.
    if (m_nRowsGroup >= 0 && StoreGroup(ScreenGroup::Numbered(m_nRowsGroup)) == StoreGroup(key.group)) {
        if (QTreeWidgetItem* row = FindRow(key.nSceneId))
            row->setText(1, name);
    }
    // The matrix layout of the scene's number is called with it and listed under its name: the
    // last name given to that number, by a Save or an Edit.
    switch (m_context->ProcessorType()) {
    case 2:
    case 4:
    case 5:
        m_context->SetMatrixLayoutName(key.nSceneId, name);
        m_context->RefreshMatrixPanels();
        break;
    default:
        break;
    }
}

void CScenesBar::OnEditScene()
{
    if (const std::optional<tagSceneRowKey> key = SelectedKey())
        EditScene(*key);
}

void CScenesBar::EditScene(const tagSceneRowKey& key)
{
    const std::optional<QString> name = AskSceneName(key);
    if (!name)
        return;
    // A name the scene file did not take was put back, and the status bar tells so: no view
    // takes it.
    if (SetSceneName(key, *name))
        SceneNamed(key, *name);
}

void CScenesBar::OnDeleteScene()
{
    if (const std::optional<tagSceneRowKey> key = SelectedKey())
        DeleteScene(*key);
}

void CScenesBar::DeleteScene(const tagSceneRowKey& key)
{
    if (!Prompt(kDeleteConfirmText))
        return;
    m_context->Store().RemoveGroup(key.nSceneId, StoreGroup(key.group));
    ReloadScenes(WallGroup().Index());
}

void CScenesBar::OnCommand(int id)
{
    if (const std::optional<tagSceneRowKey> key = SelectedKey())
        OnCommand(id, *key);
}

void CScenesBar::OnCommand(int id, const tagSceneRowKey& key)
{
    switch (id) {
    case ID_OPEN_SCENE: OpenScene(key); break;
    case ID_SAVE_SCENE: SaveScene(key); break;
    case ID_EDIT_SCENE: EditScene(key); break;
    case ID_DELETE_SCENE: DeleteScene(key); break;
    default: break;
    }
}

// ---- The scene menu ------------------------------------------------------------------------------

std::unique_ptr<QMenu> CScenesBar::BuildContextMenu(int sceneId) const
{
    auto menu = std::make_unique<QMenu>();
    const int language = m_context->LanguageIndex();
    for (const MenuEntry& entry : kSceneMenu) {
        const char* text = language > 1 ? entry.english : language == 1 ? entry.traditional : entry.chinese;
        menu->addAction(QString::fromUtf8(text))->setData(entry.command);
    }
    RemoveEntry(*menu, ID_POLL_SETTINGS);
    const int userType = m_context->LoginUserType();
    if (std::find(std::begin(kEditingUserTypes), std::end(kEditingUserTypes), userType) == std::end(kEditingUserTypes)) {
        RemoveEntry(*menu, ID_SAVE_SCENE);
        RemoveEntry(*menu, ID_DELETE_SCENE);
        RemoveEntry(*menu, ID_EDIT_SCENE);
    } else if (!m_context->Store().IsGroupValid(sceneId, StoreGroup(WallGroup()))) {
        RemoveEntry(*menu, ID_DELETE_SCENE);
        RemoveEntry(*menu, ID_EDIT_SCENE);
        RemoveEntry(*menu, ID_OPEN_SCENE);
    }
    return menu;
}

void CScenesBar::OnRButtonDown(const QPoint& point)
{
    if (m_context->ScenePolling())
        return;
    QTreeWidgetItem* row = itemAt(point);
    if (!row)
        return;
    // The menu's commands act on the selected row: the row under the cursor becomes it, so they
    // act on the scene the operator clicked.
    setCurrentItem(row);
    row->setSelected(true);
    // The menu acts on the scene of the row it was opened on, in the group the page showed then:
    // a scene call that lands while it is open may refill the page or turn the wall to another
    // group.
    const std::optional<tagSceneRowKey> key = SelectedKey();
    if (!key)
        return;
    const std::unique_ptr<QMenu> menu = BuildContextMenu(key->nSceneId);
    if (const int command = TrackPopupMenu(*menu, viewport()->mapToGlobal(point)))
        OnCommand(command, *key);
}

// ---- The hot keys ---------------------------------------------------------------------------------

void CScenesBar::InstallHotkeys()
{
    CHotkeyManager& keys = CHotkeyManager::GetInstance();
    keys.SetOwnerWindow(this);
    keys.InstallHotkeys();
    const QString conflicts = keys.GetErrorText();
    if (!conflicts.isEmpty())
        m_context->ShowHotkeyConflicts(conflicts);
}

bool CScenesBar::event(QEvent* event)
{
    if (event->type() != platform::CHotkeyEvent::EventType())
        return QTreeWidget::event(event);
    const auto* hotkey = static_cast<const platform::CHotkeyEvent*>(event);
    const qintptr lParam = static_cast<qintptr>(((hotkey->VirtualKey() & 0xFFu) << 16) | (hotkey->Modifiers() & 0xFFu));
    OnHotKey(static_cast<quintptr>(hotkey->Id()), lParam);
    return true;
}

int CScenesBar::OnHotKey(quintptr wParam, qintptr lParam)
{
    qCDebug(lcScenesBar, "\nOnHotKeyMsg: wp= %llX , lp= %llX", static_cast<unsigned long long>(wParam),
            static_cast<unsigned long long>(lParam));
    if (m_bHotkeyBusy) {
        qCDebug(lcScenesBar, "OnHotKey: a key while the one before is handled, dropped");
        return 1;
    }
    const int vk = static_cast<int>((lParam >> 16) & 0xFF);
    const unsigned mods = static_cast<unsigned>(lParam & 0xFF);
    // The registration flags back in the key-entry control's form.
    const int flags = ((mods & platform::kModAlt) ? CHotkeyManager::kAlt : 0)
        | ((mods & platform::kModControl) ? CHotkeyManager::kControl : 0)
        | ((mods & platform::kModShift) ? CHotkeyManager::kShift : 0);
    int id = 0;
    for (const auto& [entryId, key] : CHotkeyManager::GetInstance().m_mapHotkeys) {
        if (key.vk == vk && key.modifiers == flags) {
            id = entryId;
            break;
        }
    }
    if (id == 0) {
        qCDebug(lcScenesBar, "OnHotKey: no hot key is %X with the flags %X", static_cast<unsigned>(vk),
                static_cast<unsigned>(flags));
        return 1;
    }
    m_bHotkeyBusy = true;
    switch (id) {
    case CHotkeyManager::kHelp:
        m_context->OpenDocFolderFiles();
        break;
    case CHotkeyManager::kMaximiseAndCall:
        m_context->HotKeyScene4K();
        break;
    case CHotkeyManager::kRestoreBeforeScene:
        m_context->HotKeyScene30();
        break;
    default:
        CallSceneByHotkey(CHotkeyManager::SceneOfKeyId(id));
        break;
    }
    m_bHotkeyBusy = false;
    return 1;
}

int CScenesBar::CallSceneByHotkey(int sceneId)
{
    // A key per scene calls on the group the wall chosen shows, as the caption bar's buttons do.
    const ScreenGroup group = WallGroup();
    const SceneCallOutcome outcome = m_context->CallKeyScene(sceneId, group);
    NotifySceneOutcome(group.Index(), sceneId, outcome);
    if (outcome != SceneCallOutcome::Called) {
        WriteLog(GetLogDir(), 0, "快捷键: 场景%d 未能调用", sceneId);
        return 0;
    }
    if (m_context->HasCaptionBar())
        m_context->MarkCaptionButton(sceneId);
    return 1;
}

void CScenesBar::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        const QTreeWidgetItem* row = itemAt(event->position().toPoint());
        m_nPressRow = row ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row)) : -1;
        m_pressPoint = event->position().toPoint();
    }
    if (event->button() == Qt::RightButton)
        OnRButtonDown(event->position().toPoint());
}

void CScenesBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_context->ScenePolling())
        OnOpenScene();
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CScenesBar::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

// ---- The key plug-in -----------------------------------------------------------------------------

void CScenesBar::InstallKeyboardHook()
{
    auto library = std::make_unique<platform::CRuntimeLibrary>();
    if (!library->Load(QString::fromLatin1(platform::kKeyHookLibraryFile))) {
        qCDebug(lcScenesBar, "键盘DLL 加载失败!");
        return;
    }
    m_keyHook = std::move(library);
    g_hKeyHookModule = m_keyHook.get();
    const auto install = m_keyHook->Resolve<platform::InstallKeyboardHookFunction>("InstallKeyboardHook_Quorlin");
    if (!install) {
        qCDebug(lcScenesBar, "安装Hook函数，失败");
        return;
    }
    const int grabbedOnDesktop = install(&PostHookRequest, this);
    qCDebug(lcScenesBar, "安装Hook函数，成功");
    if (!grabbedOnDesktop)
        TakeHookKeys();
}

void CScenesBar::TakeHookKeys()
{
    // Without a desktop-wide grab the same keys act while one of the program's windows is active.
    for (const platform::KeyHookKey& key : platform::KeyHookKeys()) {
        auto* shortcut = new QShortcut(HookKeySequence(key), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, key] { PostHookRequest(this, key.request, key.kind, key.value); });
    }
}

void CScenesBar::ReleaseKeyboardHook()
{
    if (!m_keyHook) {
        if (m_bCreated)
            qCDebug(lcScenesBar, "键盘DLL 加载失败!");
        return;
    }
    if (const auto uninstall = m_keyHook->Resolve<platform::UninstallKeyboardHookFunction>("UninstallKeyboardHook"))
        uninstall();
    if (g_hKeyHookModule == m_keyHook.get())
        g_hKeyHookModule = nullptr;
    m_keyHook.reset();
}

int CScenesBar::OnHookCallScene(quintptr kind, qintptr value)
{
    qCDebug(lcScenesBar, "OnHotkeyCallSceneById Type =%d ,Id =%d", static_cast<int>(kind), static_cast<int>(value));
    if (g_bHookCallBusy)
        return 1;
    g_bHookCallBusy = true;
    const ScreenGroup shown = WallGroup();
    const int group = shown.Index();
    CSceneStore& store = m_context->Store();
    int id = 0;
    if (kind == platform::kKeyHookCallScene)
        id = static_cast<int>(value);
    else if (kind == platform::kKeyHookStepScene && !store.GetAdjacentScene(group, &id, value == 0 ? 1 : 0))
        id = 0;
    if ((kind == platform::kKeyHookCallScene || kind == platform::kKeyHookStepScene) && store.GetScenes().count(id)) {
        const SceneCallOutcome outcome = m_context->CallKeyScene(id, shown);
        NotifySceneOutcome(group, id, outcome);
        if (outcome == SceneCallOutcome::Called) {
            m_context->MarkCaptionButton(id);
            SelectScene(id, 0);
        }
    } else if (kind == platform::kKeyHookCallScene && id >= 1) {
        // A key whose scene the program does not hold calls nothing; the operator learns why.
        NotifySceneOutcome(group, id, SceneCallOutcome::NotStored);
    }
    g_bHookCallBusy = false;
    return 1;
}

int CScenesBar::OnHookMinimize()
{
    m_context->MinimizeMainFrame();
    return 1;
}

// ---- Reordering the rows -------------------------------------------------------------------------

void CScenesBar::SwapRows(int first, int second)
{
    QTreeWidgetItem* a = topLevelItem(first);
    QTreeWidgetItem* b = topLevelItem(second);
    if (!a || !b || a == b)
        return;
    const int idA = a->data(0, Qt::UserRole).toInt();
    const int imageA = a->data(0, kImageRole).toInt();
    const QString nameA = a->text(1);
    auto put = [this](QTreeWidgetItem* row, int id, int image, const QString& name) {
        row->setData(0, Qt::UserRole, id);
        row->setText(0, QString::number(id));
        // The picture says who holds the scene, so it goes with the id.
        row->setData(0, kImageRole, image);
        row->setIcon(0, m_images.GetImage(image));
        row->setText(1, name);
    };
    put(a, b->data(0, Qt::UserRole).toInt(), b->data(0, kImageRole).toInt(), b->text(1));
    put(b, idA, imageA, nameA);
}

void CScenesBar::OnKeyDown(int key)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    int target = -1;
    if (key == Qt::Key_Left && row > 0)
        target = row - 1;
    else if (key == Qt::Key_Right && row < RowCount() - 1)
        target = row + 1;
    if (target < 0)
        return;
    SwapRows(row, target);
    QTreeWidgetItem* moved = topLevelItem(target);
    scrollToItem(moved, QAbstractItemView::EnsureVisible);
    setCurrentItem(moved);
    moved->setSelected(true);
}

void CScenesBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    OnKeyDown(event->key());
    QTreeWidget::keyPressEvent(event);
}

void CScenesBar::OnBeginDrag(int row, const QPoint& globalPoint)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || m_bDragging)
        return;
    m_nDragItem = row;
    // The row's picture follows the cursor, held where the row was grabbed.
    const QRect rect = visualItemRect(item);
    m_dragHotSpot = globalPoint - viewport()->mapToGlobal(rect.topLeft());
    m_dragImage = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    m_dragImage->setPixmap(viewport()->grab(rect));
    m_dragImage->move(globalPoint - m_dragHotSpot);
    m_dragImage->show();
    m_bDragging = true;
    if (viewport()->isVisible()) {
        m_capture.Begin(viewport(), {[this](const QPoint& at) { OnMouseMove(at); },
                                     [this](const QPoint& at) { OnLButtonUp(viewport()->mapFromGlobal(at)); },
                                     [this] { EndDrag(); }});
    }
}

void CScenesBar::OnMouseMove(const QPoint& globalPoint)
{
    if (!m_bDragging)
        return;
    setFocus();
    if (m_dragImage)
        m_dragImage->move(globalPoint - m_dragHotSpot);
    const bool overList = rect().contains(mapFromGlobal(globalPoint));
    viewport()->setCursor(overList ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

void CScenesBar::EndDrag()
{
    m_capture.End();
    m_nPressRow = -1;
    // The view saw the press but not the release, which the drag took: its own handling would
    // select the row under the cursor (or none outside the rows), and a drop leaves the
    // selection where it was.
    setState(NoState);
    viewport()->unsetCursor();
    m_bDragging = false;
    m_nDragItem = -1;
    m_dragImage.reset();
}

void CScenesBar::OnLButtonUp(const QPoint& point)
{
    if (!m_bDragging)
        return;
    EndDrag();
    // Only where the list shows: not where another window covers it.
    if (!CDragCapture::ShowsAt(viewport(), viewport()->mapToGlobal(point)))
        return;
    const QTreeWidgetItem* hit = itemAt(point);
    const int selected = SelectedRow();
    if (hit && selected >= 0)
        SwapRows(selected, indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(hit)));
}

void CScenesBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_bDragging) {
        OnMouseMove(global);
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && m_nPressRow >= 0
        && (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        OnBeginDrag(m_nPressRow, global);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CScenesBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_nPressRow = -1;
    if (event->button() == Qt::LeftButton && m_bDragging) {
        OnLButtonUp(event->position().toPoint());
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}
