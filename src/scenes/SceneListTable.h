#pragma once
// The scene dialogs' lists: a report table of whole rows, one selected at a time, not edited in
// place, with the given column titles (UTF-8) and widths.

#include <span>

class QTableWidget;

void SetUpSceneTable(QTableWidget* list, std::span<const char* const> titles, std::span<const int> widths);
