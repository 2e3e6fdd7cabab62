#include "matrix/MatrixSwitch.h"

#include "app/DialogUnits.h"
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/ModifyMatrixName.h"
#include "app/StoreValueRefusal.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSceneSave.h"
#include "matrix/audio/AudioVideoSyncMap.h"

#include "ui_MatrixSwitch.h"

#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QRegularExpressionValidator>

namespace {

constexpr uint kSwitchToText = 616;  // "切换至:"
constexpr int kSpinLimit = 1000;
// As wide as the form: the page fits the navigation bar's 280 pixels beside its vertical bar.
constexpr int kDisplayWidth = 256;
constexpr int kDisplayHeight = 700;
// Space kept below the last group's layout list.
constexpr int kBottomMargin = 30;
// Groups that have a close button.
constexpr int kGroupsWithClose = 3;
// Item data of an input entry: matrix id x 65536 + channel.
constexpr int kMatrixIdFactor = 65536;

}  // namespace

CMatrixSwitch::CMatrixSwitch(QWidget* parent, CMatrixManager* manager, CAudioVideoSyncMap* audio)
    : QAbstractScrollArea(parent),
      m_ui(std::make_unique<Ui::CMatrixSwitch>()),
      m_pForm(new QWidget(viewport())),
      m_pManager(manager ? manager : &CMatrixManager::GetInstance()),
      m_pAudio(audio ? audio : CAudioVideoSyncMap::GetInstance())
{
    m_ui->setupUi(m_pForm);
    ApplyDialogTemplate(m_pForm);
    m_pForm->move(0, 0);
    setFrameShape(QFrame::NoFrame);
    m_scroll.AttachWnd(this);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const bool horizontal = bar == horizontalScrollBar();
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, horizontal](int action) {
            const int code = CScrollHelper::CodeFromSliderAction(action);
            if (horizontal)
                m_scroll.OnHScroll(code, bar->sliderPosition(), bar);
            else
                m_scroll.OnVScroll(code, bar->sliderPosition(), bar);
        });
    }
    SetDisplaySize(kDisplayWidth, kDisplayHeight);

    Ui::CMatrixSwitch& ui = *m_ui;
    m_groups = {{
        {ui.id1204, ui.id1211, ui.id1212, ui.id1213, ui.id1214, ui.id1729, ui.id2118, ui.id2117, ui.id1195, ui.id2129},
        {ui.id1203, ui.id1202, ui.id1206, ui.id1200, ui.id1201, ui.id1730, ui.id2120, ui.id2119, ui.id1196, ui.id2130},
        {ui.id1205, ui.id1207, ui.id1208, ui.id1209, ui.id1210, ui.id1731, ui.id2122, ui.id2121, ui.id1197, ui.id2131},
        {ui.id1218, ui.id1219, ui.id1220, ui.id1221, ui.id1222, ui.id1732, ui.id2124, ui.id2123, ui.id1198, nullptr},
        {ui.id1223, ui.id1225, ui.id1226, ui.id1227, ui.id1228, ui.id1733, ui.id2126, ui.id2125, ui.id1199, nullptr},
        {ui.id1224, ui.id1229, ui.id1230, ui.id1231, ui.id1232, ui.id1734, ui.id2128, ui.id2127, ui.id1215, nullptr},
    }};
    for (int g = 1; g <= kGroups; ++g) {
        Group& group = m_groups[g - 1];
        // The spin is the edit's buddy: the edit holds the number, which may be typed above the
        // spin's limit (the switch lowers it).
        group.spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        group.output->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), group.output));
        group.output->setText(QString::number(group.spin->value()));
        connect(group.spin, &QSpinBox::valueChanged, this, [&group](int value) {
            if (group.output->text() != QString::number(value))
                group.output->setText(QString::number(value));
        });
        connect(group.switchTo, &QPushButton::clicked, this, [this, g] { OnSwitch(g); });
        connect(group.rename, &QPushButton::clicked, this, [this, g] { OnRename(g); });
        connect(group.save, &QPushButton::clicked, this, [this, g] { OnSaveLayout(g); });
        connect(group.call, &QPushButton::clicked, this, [this, g] { OnCallLayout(g); });
        if (group.close)
            connect(group.close, &QPushButton::clicked, this, [this, g] { OnCloseOutput(g); });
    }
}

CMatrixSwitch::~CMatrixSwitch()
{
    m_scroll.Reset();
}

bool CMatrixSwitch::Create(QWidget* parent)
{
    if (!parent)
        return false;
    setParent(parent);
    InitPanels();
    m_bCreated = true;
    return true;
}

void CMatrixSwitch::InitPanels()
{
    for (Group& group : m_groups)
        group.spin->setRange(1, kSpinLimit);
    BuildPanels(GetLanguageIndex());
    for (int id = 1; id <= kGroups; ++id)
        RefreshSceneList(id, true);
}

int CMatrixSwitch::ApplyLanguage(int nLanguage)
{
    // The page stays open across a change of language: the form's own texts first, then the
    // matrices' names and entries over them.
    m_ui->retranslateUi(m_pForm);
    BuildPanels(nLanguage);
    return 1;
}

void CMatrixSwitch::BuildPanels(int language)
{
    (void)language;  // the entries follow the program's language
    const QString switchTo = LoadResourceString(kSwitchToText);
    for (Group& group : m_groups) {
        group.switchTo->setText(switchTo);
        for (QWidget* w : std::initializer_list<QWidget*>{group.box, group.inputs, group.switchTo, group.output,
                                                          group.spin, group.rename, group.layouts, group.save,
                                                          group.call, group.close})
            if (w)
                w->hide();
        group.nMatrixId = 0;
    }
    const int count = std::min(m_pManager->GetMatrixCount(), kGroups);
    for (int g = 1; g <= count; ++g) {
        tagMatrixInfo record;
        if (!m_pManager->GetMatrixRecordAt(g - 1, &record))
            continue;
        Group& group = m_groups[g - 1];
        group.spin->setRange(1, std::max(record.nOutputCount, 1));
        group.nMatrixId = record.nMatrixId;
        FillGroup(group, record.nMatrixId);
        const QRect list = group.layouts->geometry();
        SetDisplaySize(kDisplayWidth, list.bottom() + 1 + kBottomMargin);
        // The layouts are the group's own matrix's: its names are filed under its id.
        const bool known = m_pManager->GetMatrixById(record.nMatrixId, nullptr, nullptr) != 0;
        group.layouts->setVisible(known);
        group.save->setVisible(known);
        group.call->setVisible(known);
        if (group.close)
            group.close->show();
    }
}

void CMatrixSwitch::FillGroup(Group& group, int matrixId)
{
    const int selected = std::max(group.inputs->currentIndex(), 0);
    const int position = OutputPosition(group, false);
    group.inputs->clear();
    tagMatrixInfo record;
    tagMatrixKindInfo names;
    if (!m_pManager->GetMatrixById(matrixId, &record, &names)) {
        for (QWidget* w : std::initializer_list<QWidget*>{group.inputs, group.spin, group.rename, group.output,
                                                          group.box, group.switchTo})
            w->hide();
        return;
    }
    const int language = GetLanguageIndex();
    for (int channel = 1; channel <= record.nInputCount; ++channel) {
        const auto name = names.mapChannelNames.find(channel);
        group.inputs->addItem(name == names.mapChannelNames.end() ? QString() : name->second.Text(language),
                              matrixId * kMatrixIdFactor + channel);
    }
    group.inputs->setCurrentIndex(selected < group.inputs->count() ? selected : -1);
    group.box->setTitle(FixedText(names.szName));
    SetOutputPosition(group, position);
    for (QWidget* w : std::initializer_list<QWidget*>{group.inputs, group.spin, group.rename, group.output,
                                                      group.box, group.switchTo})
        w->show();
}

void CMatrixSwitch::RefreshSceneList(int matrixId, bool bKeepChosen)
{
    for (Group& group : m_groups) {
        if (group.nMatrixId != matrixId)
            continue;
        // A connect refills the list under the operator's hands: the layout chosen stays chosen.
        const QVariant chosen = bKeepChosen ? group.layouts->currentData() : QVariant();
        group.layouts->clear();
        for (const tagMatrixLayoutName& name : m_pManager->GetLayoutNames(matrixId))
            group.layouts->addItem(QStringLiteral("[%1] %2").arg(name.nSceneId).arg(name.strName), name.nSceneId);
        const int kept = chosen.isValid() ? group.layouts->findData(chosen) : -1;
        group.layouts->setCurrentIndex(kept >= 0 ? kept : group.layouts->count() > 0 ? 0 : -1);
    }
}

// ---- Handlers ----

CMatrixSwitch::Group* CMatrixSwitch::GroupAt(int g)
{
    return g >= 1 && g <= kGroups ? &m_groups[g - 1] : nullptr;
}

int CMatrixSwitch::GroupMatrixId(int g) const
{
    return g >= 1 && g <= kGroups ? m_groups[g - 1].nMatrixId : 0;
}

int CMatrixSwitch::SelectedInputData(const Group& group)
{
    return group.inputs->currentIndex() < 0 ? 0 : group.inputs->currentData().toInt();
}

int CMatrixSwitch::OutputPosition(Group& group, bool lowerToLimit)
{
    bool ok = false;
    int position = group.output->text().toInt(&ok);
    if (!ok)
        position = group.spin->value();
    if (lowerToLimit && position > group.spin->maximum()) {
        position = group.spin->maximum();
        SetOutputPosition(group, position);
    }
    return position;
}

void CMatrixSwitch::SetOutputPosition(Group& group, int position)
{
    group.spin->setValue(position);
    group.output->setText(QString::number(group.spin->value()));
}

void CMatrixSwitch::OnSwitch(int g)
{
    Group* group = GroupAt(g);
    if (!group)
        return;
    // Without a selected input the data names no matrix, and the manager refuses the switch.
    const int data = SelectedInputData(*group);
    const int output = OutputPosition(*group, true);
    m_pManager->SwitchChannelAndRecord(data / kMatrixIdFactor, data % kMatrixIdFactor, output);
    if (m_fnRepaintWall)
        m_fnRepaintWall();
}

void CMatrixSwitch::OnRename(int g)
{
    Group* group = GroupAt(g);
    if (!group || group->inputs->currentIndex() < 0)
        return;
    const int index = group->inputs->currentIndex();
    const int data = group->inputs->currentData().toInt();
    QString name = group->inputs->itemText(index);
    const int channel = data % kMatrixIdFactor;
    // OK stores the name; one the route file would not keep leaves the dialog open with why.
    const auto take = [this, data, channel](const QString& typed) {
        XmlStoreValueFault fault = XmlStoreValueFault::None;
        m_pManager->SetChannelInfo(data / kMatrixIdFactor, channel, channel, typed, &fault);
        return StoreValueRefusalText(fault);
    };
    if (!CModifyMatrixName::Edit(data, &name, this, take))
        return;
    // A connect while the dialog was open rebuilt the page: the name goes to that input's entry
    // in the group that shows its matrix now.
    for (Group& shown : m_groups) {
        const int entry = shown.nMatrixId == data / kMatrixIdFactor ? shown.inputs->findData(data) : -1;
        if (entry < 0)
            continue;
        shown.inputs->setItemText(entry, name);
        shown.inputs->setCurrentIndex(entry);
    }
    if (m_fnRenamed)
        m_fnRenamed();
}

void CMatrixSwitch::OnSaveLayout(int g)
{
    Group* group = GroupAt(g);
    if (!group || !group->nMatrixId)
        return;
    // The matrix the dialog saves for: a refill while it is open may empty the group.
    const int matrixId = group->nMatrixId;
    CMatrixSceneSave dialog(this, m_pManager);
    dialog.SetMatrixId(matrixId);
    if (dialog.exec() == QDialog::Accepted)
        RefreshSceneList(matrixId);
}

void CMatrixSwitch::OnCallLayout(int g)
{
    Group* group = GroupAt(g);
    if (!group || !group->nMatrixId || group->layouts->currentIndex() < 0)
        return;
    const int layoutId = group->layouts->currentData().toInt();
    WriteLog(GetLogDir(), 0, "\n调取矩阵场景 ID =%d ", layoutId);
    m_pManager->LoadLayoutRoutes(layoutId);
    // The wall's labels name the inputs of the routes: once the worker has switched the layout's
    // routes, the wall is repainted, by this page while it lives.
    const QPointer<CMatrixSwitch> page(this);
    m_pManager->StartMatrixReapplyThread(group->nMatrixId, layoutId, [page] {
        if (page && page->m_fnRepaintWall)
            page->m_fnRepaintWall();
    });
}

void CMatrixSwitch::OnCloseOutput(int g)
{
    Group* group = GroupAt(g);
    if (!group || !group->nMatrixId)
        return;
    const int data = SelectedInputData(*group);
    const int output = OutputPosition(*group, false);
    m_pAudio->CloseAudioMatrixOutput(group->nMatrixId, data, output);
    m_pManager->RemoveRouteRecord(group->nMatrixId, data, output);
}

// ---- Scrolling and keys ----

QSize CMatrixSwitch::DisplaySize() const
{
    return m_scroll.GetDisplaySize();
}

void CMatrixSwitch::SetDisplaySize(int width, int height)
{
    // The form is as large as what scrolls, so every group on it can be reached.
    m_pForm->setFixedSize(width, height);
    m_scroll.SetDisplaySize(width, height);
}

void CMatrixSwitch::wheelEvent(QWheelEvent* event)
{
    if (m_scroll.OnMouseWheel(0, event->angleDelta().y(), event->position().toPoint()))
        event->accept();
    else
        event->ignore();
}

void CMatrixSwitch::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_scroll.OnSize(0, event->size().width(), event->size().height());
}

void CMatrixSwitch::scrollContentsBy(int, int) {}

void CMatrixSwitch::keyPressEvent(QKeyEvent* event)
{
    // The page lives in the navigation bar: Escape there would close or reset what holds it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
