/*
 * Builds the empty placeholder widget, passing its parent to QWidget.
 */
#include "app/TessalyView.h"

CBCGPTessalyView::CBCGPTessalyView(QWidget* parent) : QWidget(parent)
{
}
