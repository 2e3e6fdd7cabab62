/*
 * Lets the operator edit three shortcuts in a dialog, pairing table ids 110..112 with controls
 * 2072..2074 by a common index. The constructor copies the manager's table into the controls, and
 * accept copies them back; cancelling leaves the table untouched.
 */
#include "app/HotkeyPanel.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/HotkeyManager.h"
#include "ui/HotKeyCtrl.h"

#include "ui_HotkeyPanel.h"

#include <QPushButton>

namespace {

// The controls of ids 110, 111 and 112; the form's other six are never shown.
constexpr int kFirstShownControl = 2072;
constexpr int kShownControls = 3;
constexpr int kHiddenControls[] = {2068, 2069, 2070, 2075, 2076, 2077};

}  // namespace

CHotkeyPanel::CHotkeyPanel(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CHotkeyPanel>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    // KeyControl finds children by object name, so setupUi must run first and the form must hold a
    // control for each id used here.
    for (const int id : kHiddenControls)
        KeyControl(id)->hide();
    connect(m_ui->id1, &QPushButton::clicked, this, &CHotkeyPanel::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    LoadKeys();
}

CHotkeyPanel::~CHotkeyPanel() = default;

CHotKeyCtrl* CHotkeyPanel::KeyControl(int controlId) const
{
    return findChild<CHotKeyCtrl*>(QStringLiteral("id%1").arg(controlId));
}

void CHotkeyPanel::LoadKeys()
{
    const CHotkeyManager& manager = CHotkeyManager::GetInstance();
    for (int i = 0; i < kShownControls; ++i) {
        tagHotkey key;
        // An id without an entry leaves its control as it is; nothing is cleared.
        if (manager.GetHotkey(CHotkeyManager::kHelp + i, &key))
            KeyControl(kFirstShownControl + i)->SetHotKey(static_cast<quint16>(key.vk), static_cast<quint16>(key.modifiers));
    }
}

int CHotkeyPanel::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CHotkeyPanel::accept()
{
    CHotkeyManager& manager = CHotkeyManager::GetInstance();
    for (int i = 0; i < kShownControls; ++i) {
        quint16 vk = 0;
        quint16 modifiers = 0;
        KeyControl(kFirstShownControl + i)->GetHotKey(vk, modifiers);
        // A cleared control takes the shortcut out of the table.
        manager.SetHotkey(CHotkeyManager::kHelp + i, vk, modifiers);
    }
    // Last, so the table already holds the new keys when exec returns to DoModal.
    QDialog::accept();
}
