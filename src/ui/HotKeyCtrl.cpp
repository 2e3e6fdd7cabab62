/*
 * Turns key presses into a virtual key with modifier flags and shows the pair as text in a
 * read-only line edit. keyPressEvent translates the Qt key, stores it through SetHotKey and then
 * emits hotKeyChanged; a direct call of SetHotKey changes the key without a signal. ShowKey
 * rebuilds the text from the stored pair, which is how a half-entered combination is undone.
 */
#include "ui/HotKeyCtrl.h"

#include "platform/VirtualKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

// The Meta key has no flag and kExtended is not set here, so a typed combination carries only 1, 2
// and 4: Ctrl+Alt gives 2 | 4 = 6.
quint16 FlagsOf(Qt::KeyboardModifiers modifiers)
{
    quint16 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= CHotKeyCtrl::kShift;
    if (modifiers & Qt::ControlModifier)
        flags |= CHotKeyCtrl::kControl;
    if (modifiers & Qt::AltModifier)
        flags |= CHotKeyCtrl::kAlt;
    return flags;
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

}  // namespace

CHotKeyCtrl::CHotKeyCtrl(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    // The control takes every key, Tab and Enter included, while it has the focus.
    setContextMenuPolicy(Qt::NoContextMenu);
    ShowKey();
}

void CHotKeyCtrl::SetHotKey(quint16 vk, quint16 modifiers)
{
    m_vk = vk;
    // Modifiers mean nothing without a key, so a clear control reports 0 for both.
    m_modifiers = vk ? modifiers : 0;
    ShowKey();
}

void CHotKeyCtrl::GetHotKey(quint16& vk, quint16& modifiers) const
{
    vk = m_vk;
    modifiers = m_modifiers;
}

QString CHotKeyCtrl::HotKeyName(quint16 vk, quint16 modifiers)
{
    if (vk == 0)
        return QString();
    QStringList parts;
    if (modifiers & kControl)
        parts << QStringLiteral("Ctrl");
    if (modifiers & kShift)
        parts << QStringLiteral("Shift");
    if (modifiers & kAlt)
        parts << QStringLiteral("Alt");
    const int qtKey = platform::VirtualKeyToQtKey(vk);
    // A key with no Qt counterpart shows as its number in two hex digits; toUpper covers the
    // prefix as well, so 7 reads 0X07.
    QString key = qtKey ? QKeySequence(qtKey).toString(QKeySequence::PortableText)
                        : QStringLiteral("0x%1").arg(vk, 2, 16, QLatin1Char('0')).toUpper();
    if (platform::IsKeypadVirtualKey(vk))
        key = QStringLiteral("Num ") + key;
    parts << key;
    return parts.join(QLatin1Char('+'));
}

QString CHotKeyCtrl::GetHotKeyName() const
{
    return HotKeyName(m_vk, m_modifiers);
}

void CHotKeyCtrl::ShowKey()
{
    setText(m_vk ? GetHotKeyName() : tr("无"));
}

void CHotKeyCtrl::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Escape is the dialog's Cancel, never a shortcut: it goes on to the window that holds the
    // control.
    if (key == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    const quint16 flags = FlagsOf(event->modifiers());
    if (IsModifierKey(key)) {
        // The modifiers held so far, until a key completes the combination.
        QStringList held;
        if (flags & kControl)
            held << QStringLiteral("Ctrl");
        if (flags & kShift)
            held << QStringLiteral("Shift");
        if (flags & kAlt)
            held << QStringLiteral("Alt");
        // Ctrl and Shift held show as "Ctrl+Shift+". Only the text changes; m_vk and m_modifiers
        // keep the earlier key for keyReleaseEvent to show again.
        setText(held.join(QLatin1Char('+')) + QLatin1Char('+'));
        event->accept();
        return;
    }
    // With Shift, Ctrl or Alt held, these two keys are translated below like other keys instead of
    // clearing.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && flags == 0) {
        SetHotKey(0, 0);
        emit hotKeyChanged();
        event->accept();
        return;
    }
    // Qt uses one key code for a digit on the keypad and in the main row, so the keypad flag has
    // to go along to tell them apart.
    const int vk = platform::QtKeyToVirtualKey(key, event->modifiers() & Qt::KeypadModifier);
    if (vk != 0) {
        SetHotKey(static_cast<quint16>(vk), flags);
        emit hotKeyChanged();
    }
    // A key without a translation is swallowed too: the stored key stays and no signal is sent.
    event->accept();
}

void CHotKeyCtrl::keyReleaseEvent(QKeyEvent* event)
{
    // Modifiers let go without a key: the control shows what it holds again.
    if (IsModifierKey(event->key()))
        ShowKey();
    event->accept();
}
