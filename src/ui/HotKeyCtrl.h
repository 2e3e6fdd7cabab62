#pragma once
// The key-entry control: the operator presses a key combination and the control holds it as a
// Windows virtual key with modifier flags (1 SHIFT, 2 CONTROL, 4 ALT, 8 an extended key), the form
// hot-key files keep. Backspace or Delete pressed alone clears it;
// Escape is left to the dialog, whose Cancel it is (a stored Escape still shows by its name).

#include <QLineEdit>

class CHotKeyCtrl : public QLineEdit {
    Q_OBJECT
public:
    static constexpr quint16 kShift = 1;
    static constexpr quint16 kControl = 2;
    static constexpr quint16 kAlt = 4;
    static constexpr quint16 kExtended = 8;

    explicit CHotKeyCtrl(QWidget* parent = nullptr);

    // vk 0 clears the control.
    void SetHotKey(quint16 vk, quint16 modifiers);
    void GetHotKey(quint16& vk, quint16& modifiers) const;
    // The key in bits 0-7 and the modifiers in bits 8-15; 0 when clear.
    quint32 GetHotKey() const { return m_vk ? (m_vk & 0xFFu) | (static_cast<quint32>(m_modifiers & 0xFFu) << 8) : 0; }
    // The combination as the operator reads it ("Ctrl+Alt+F2"); empty when clear.
    QString GetHotKeyName() const;
    static QString HotKeyName(quint16 vk, quint16 modifiers);

signals:
    void hotKeyChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void ShowKey();

    quint16 m_vk = 0;
    quint16 m_modifiers = 0;
};
