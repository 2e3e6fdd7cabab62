#include "matrix/PCAudioMngDlg.h"

CPCAudioMngDlg::CPCAudioMngDlg(QWidget* parent) : QDialog(parent)
{
}
