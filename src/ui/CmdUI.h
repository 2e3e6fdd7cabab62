#pragma once
// What an update handler decides for one command id: enabled, checked, text. The router hands
// it to the handler, then gives the result to every element and menu item carrying the id.

#include <QString>

class CCmdUI {
public:
    explicit CCmdUI(uint id = 0) : m_nID(id) {}

    void Enable(bool bOn = true);
    // 0 clear, 1 checked, 2 indeterminate (shown as checked).
    void SetCheck(int nCheck = 1);
    void SetText(const QString& text);

    uint m_nID;
    // Set when the router asks whether a command that arrived may run: the handler then only
    // decides the state and changes nothing else (a notice it shows on idle passes, say).
    bool m_bForCommand = false;

    // What the handler did; the router fills m_bEnabled itself when the handler left it alone.
    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
    bool m_bCheckChanged = false;
    int m_nCheck = 0;
    bool m_bTextChanged = false;
    QString m_strText;
};
