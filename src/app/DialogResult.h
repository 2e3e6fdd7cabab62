#pragma once
// What a modal dialog of this program returns, in the numbers its callers test.

constexpr int IDOK = 1;      // "确定" or Enter ended the dialog
constexpr int IDCANCEL = 2;  // "取消", Escape or the close box ended it
constexpr int IDNO = 7;      // a dialog's "no" or stop choice besides OK and Cancel
