/*
 * Keeps an editable copy of the camera keys of four walls in strKeys and shows one wall at a time
 * in eight check boxes. Each show reloads the copy from CAudioNameLists; a wall button redraws the
 * boxes from it, a drop writes into it, and OnApply sends the current wall back to the lists.
 * Slots count from 1 while the arrays count from 0, so slot - 1 is the index throughout.
 */
#include "matrix/PCAudioMngDlg.h"

#include "app/CameraTreeIndex.h"
#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/TessalyApp.h"
#include "matrix/audio/AudioNameLists.h"
#include "matrix/audio/PCAudioMngModeDlg.h"

#include "ui_PCAudioMngDlg.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Shorter keys are no camera's: an empty key would find the tree's first camera.
constexpr int kShortestKey = 7;

}  // namespace

CPCAudioMngDlg::CPCAudioMngDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CPCAudioMngDlg>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    // The order fixes the slot numbers: m_boxes[0] is slot 1 and m_boxes[7] is slot 8.
    m_boxes[0] = m_ui->id1962;
    m_boxes[1] = m_ui->id1963;
    m_boxes[2] = m_ui->id1964;
    m_boxes[3] = m_ui->id1965;
    m_boxes[4] = m_ui->id1966;
    m_boxes[5] = m_ui->id1967;
    m_boxes[6] = m_ui->id1968;
    m_boxes[7] = m_ui->id1969;

    QPushButton* walls[kWalls] = {m_ui->id1972, m_ui->id1973, m_ui->id1974, m_ui->id1975};
    // The lambda takes wall by value, so each button keeps its own index after the loop has moved
    // on.
    for (int wall = 0; wall < kWalls; ++wall)
        connect(walls[wall], &QPushButton::clicked, this, [this, wall] { OnWall(wall); });
    connect(m_ui->id1733, &QPushButton::clicked, this, &CPCAudioMngDlg::OnApply);
    connect(m_ui->id1, &QPushButton::clicked, this, [this] {
        OnApply();
        accept();
    });
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->id1983, &QPushButton::clicked, this, &CPCAudioMngDlg::OnMode);
}

CPCAudioMngDlg::~CPCAudioMngDlg() = default;

QCheckBox* CPCAudioMngDlg::SlotBox(int slot) const
{
    return slot >= 1 && slot <= kSlots ? m_boxes[slot - 1] : nullptr;
}

QPushButton* CPCAudioMngDlg::WallButton(int wall) const
{
    QPushButton* walls[kWalls] = {m_ui->id1972, m_ui->id1973, m_ui->id1974, m_ui->id1975};
    return wall >= 0 && wall < kWalls ? walls[wall] : nullptr;
}

QPushButton* CPCAudioMngDlg::ApplyButton() const
{
    return m_ui->id1733;
}

QPushButton* CPCAudioMngDlg::ModeButton() const
{
    return m_ui->id1983;
}

QPushButton* CPCAudioMngDlg::OkButton() const
{
    return m_ui->id1;
}

QPushButton* CPCAudioMngDlg::CancelButton() const
{
    return m_ui->id2;
}

QString CPCAudioMngDlg::GetKey(int wall, int slot) const
{
    if (wall < 0 || wall >= kWalls || slot < 1 || slot > kSlots)
        return QString();
    return strKeys[wall][slot - 1];
}

void CPCAudioMngDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    OnShow();
}

void CPCAudioMngDlg::ClearBox(int slot)
{
    // The slot is not checked here or in ShowCamera; callers pass 1..8.
    QCheckBox* box = m_boxes[slot - 1];
    box->setText(QString());
    box->setChecked(false);
}

bool CPCAudioMngDlg::ShowCamera(int slot, const QString& key)
{
    tagCameraNodeInfo node;
    // The key is looked up in its narrow form, and the box gets the display name of the leaf
    // found. strKeys is not touched, whatever the outcome.
    if (!CCameraTreeIndex::GetInstance()->FindLeafByField3(WideToAnsi(key), &node)) {
        ClearBox(slot);
        return false;
    }
    m_boxes[slot - 1]->setText(AnsiToWide(node.strDisplayName.c_str()));
    m_boxes[slot - 1]->setChecked(true);
    return true;
}

void CPCAudioMngDlg::OnShow()
{
    // Centres the whole window, frame included, in the screen's available area; the primary screen
    // stands in when the widget reports none.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    for (int slot = 1; slot <= kSlots; ++slot)
        ClearBox(slot);

    const CAudioNameLists& lists = CAudioNameLists::GetInstance();
    for (int wall = 0; wall < kWalls; ++wall) {
        // A list may name only some slots; without the clearing, the others would keep keys from
        // an earlier show.
        for (QString& key : strKeys[wall])
            key.clear();
        CAudioNameLists::List list;
        lists.GetList(wall, list);
        // The range test keeps the write inside the array. When two entries name the same slot,
        // the later one stays.
        for (const tagAudioName& entry : list)
            if (entry.nSlot >= 1 && entry.nSlot <= kSlots)
                strKeys[wall][entry.nSlot - 1] = AnsiToWide(entry.strName.c_str());
    }

    // nCurrentWall outlives hiding, so the dialog opens again on the wall chosen last.
    CAudioNameLists::List list;
    lists.GetList(nCurrentWall, list);
    for (const tagAudioName& entry : list)
        if (entry.nSlot >= 1 && entry.nSlot <= kSlots)
            ShowCamera(entry.nSlot, AnsiToWide(entry.strName.c_str()));
}

void CPCAudioMngDlg::OnWall(int wall)
{
    // Drops, OnApply and OnMode all act on nCurrentWall, so it has to follow the wall shown.
    nCurrentWall = wall;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const QString& key = strKeys[wall][slot - 1];
        if (key.size() < kShortestKey)
            ClearBox(slot);
        else
            ShowCamera(slot, key);
    }
}

void CPCAudioMngDlg::DropCameraOnChannel(int cameraId, const QPoint& point)
{
    nDroppedCamera = cameraId;
    const CCameraTreeIndex& tree = *CCameraTreeIndex::GetInstance();
    std::string name;
    tagCameraNodeInfo node;
    // The number leads to a name and the name to the tree leaf, which supplies both the caption
    // and the key.
    if (!tree.GetNameById(cameraId, &name) || !tree.FindLeafByName(name, &node))
        return;
    for (int slot = 1; slot <= kSlots; ++slot) {
        QCheckBox* box = m_boxes[slot - 1];
        // The point is in dialog coordinates while rect() starts at the box's own corner, hence
        // the mapping.
        if (!box->rect().contains(box->mapFrom(this, point)))
            continue;
        box->setText(AnsiToWide(node.strDisplayName.c_str()));
        box->setChecked(true);
        // Only the copy changes; the lists get the key from OnApply, and only while the box is
        // ticked.
        strKeys[nCurrentWall][slot - 1] = AnsiToWide(node.strKey.c_str());
        return;
    }
}

void CPCAudioMngDlg::OnApply()
{
    CAudioNameLists& lists = CAudioNameLists::GetInstance();
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (m_boxes[slot - 1]->isChecked()) {
            // What is stored is the key from strKeys, not the caption, which is just the display
            // name.
            lists.SetName(g_nClientSdkHandle, theApp.g_strControlIID, nCurrentWall, slot,
                          WideToAnsi(strKeys[nCurrentWall][slot - 1]));
        } else {
            lists.RemoveSlot(g_nClientSdkHandle, theApp.g_strControlIID, nCurrentWall, slot);
            m_boxes[slot - 1]->setText(QString());
        }
    }
}

void CPCAudioMngDlg::OnMode()
{
    CPCAudioMngModeDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A single channel in automatic mode: the wall keeps its first slot alone.
    if (!theApp.m_bAutoAudio || !theApp.m_bSingleAudioChannel)
        return;
    // Starting at 2 spares slot 1. The removals go straight to the lists without waiting for
    // OnApply.
    for (int slot = 2; slot <= kSlots; ++slot) {
        CAudioNameLists::GetInstance().RemoveSlot(g_nClientSdkHandle, theApp.g_strControlIID, nCurrentWall, slot);
        ClearBox(slot);
    }
}
