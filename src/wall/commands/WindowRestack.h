#pragma once
// Raising and lowering the selected window: the wall's window commands and the mouse share it.

class CExampleView;

// The first selected window of the current panel to the top (bTop) or the bottom of its group, on
// the device and in the panel's list, when the operator may act on it; a refused restack leaves
// the list as it was.
void RestackFirstSelected(CExampleView& view, bool bTop);
