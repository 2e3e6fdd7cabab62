#pragma once
// What both splicing dialogs (the splicing settings and the splice-screen resolution) share: the
// nine splicing keys of a wall in setting.ini, a wall's grid as the processor takes it, and the
// message that tells the operator the processor refused a wall's grid or timing.

#include "devices/contrl/ContrlTypes.h"
#include "app/PanelConfig.h"

#include <QString>

// Writes the nine keys of a wall of the controller into the file: panel_<wall>_selected,
// _DevOutputType, _DevScreenWallType, _DevScreenWall_W_H of section Dev_<controller>_OutResolution,
// and _comb_internal, _monitorGroup, _logSub, _logVNum, _logHNum of Dev_<controller>_OutComb.
void WriteSplicingKeys(const QString& file, int controller, int wall, const tagPanelConfig& record);

// The grid of a wall's record as the processor library takes it.
tagSCREEN_COMB_MODE SplicingCombMode(int wall, const tagPanelConfig& record);

// "The processor does not support this", and for a refused grid "wrong combination", with the
// grid as rows X columns.
QString SplicingRefusalText(bool bCombination, int rows, int cols);
