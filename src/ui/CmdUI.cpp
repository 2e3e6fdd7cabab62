/*
 * Each setter stores a value and flags it as decided, even when unchanged.
 */
#include "ui/CmdUI.h"

void CCmdUI::Enable(bool bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
    m_bCheckChanged = true;
}

void CCmdUI::SetText(const QString& text)
{
    m_strText = text;
    m_bTextChanged = true;
}
