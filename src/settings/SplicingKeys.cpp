/*
 * Turns one wall's panel record into the forms needed outside the program: profile keys, the grid
 * structure for the processor, and the text shown when the processor refuses. The functions keep
 * no state, and the order in which values are written into a string is part of the file format.
 */
#include "settings/SplicingKeys.h"

#include "app/Language.h"
#include "platform/Profile.h"

namespace {

constexpr uint kSplicingNotSupported = 1214;
constexpr uint kSplicingWrongCombination = 1215;

}  // namespace

void WriteSplicingKeys(const QString& file, int controller, int wall, const tagPanelConfig& r)
{
    const QString resolution = QStringLiteral("Dev_%1_OutResolution").arg(controller);
    const QString comb = QStringLiteral("Dev_%1_OutComb").arg(controller);
    // For wall 2 and the name "selected" this gives "panel_2_selected".
    const auto key = [wall](const char* name) { return QStringLiteral("panel_%1_%2").arg(wall).arg(QLatin1String(name)); };
    const auto write = [&file](const QString& section, const QString& name, const QString& value) {
        platform::WritePrivateProfileString(section, name, value, file);
    };
    write(resolution, key("selected"), QString::number(r.nResolutionId));
    write(resolution, key("DevOutputType"), QString::number(r.nOutputType));
    write(resolution, key("DevScreenWallType"), QString::number(r.nWallType));
    write(resolution, key("DevScreenWall_W_H"), QStringLiteral("%1x%2").arg(r.nWallWidth).arg(r.nWallHeight));
    // Rows come before columns and the vertical gap before the horizontal one: 2 rows, 3 columns,
    // gaps of 4 vertical and 5 horizontal are stored as "2,3,4,5".
    write(comb, key("comb_internal"), QStringLiteral("%1,%2,%3,%4").arg(r.nRows).arg(r.nCols).arg(r.nGapV).arg(r.nGapH));
    // The banks are stored with each pair swapped, so nBank values 5, 6, 7, 8 are written as
    // "6,5,8,7". A reader of this key has to swap them back.
    write(comb, key("monitorGroup"),
          QStringLiteral("%1,%2,%3,%4").arg(r.nBank[1]).arg(r.nBank[0]).arg(r.nBank[3]).arg(r.nBank[2]));
    write(comb, key("logSub"), QString::number(r.nLogSub));
    write(comb, key("logVNum"), QString::number(r.nLogVNum));
    write(comb, key("logHNum"), QString::number(r.nLogHNum));
}

tagSCREEN_COMB_MODE SplicingCombMode(int wall, const tagPanelConfig& record)
{
    tagSCREEN_COMB_MODE mode;
    mode.nGroup = wall;
    mode.nCols = record.nCols;
    mode.nRows = record.nRows;
    mode.nGapH = record.nGapH;
    mode.nGapV = record.nGapV;
    return mode;
}

QString SplicingRefusalText(bool bCombination, int rows, int cols)
{
    QString text = LoadResourceString(kSplicingNotSupported) + QLatin1Char('\n');
    if (bCombination)
        text += LoadResourceString(kSplicingWrongCombination);
    // The grid is appended for either kind of refusal: 2 rows and 3 columns end the text with
    // "2X3".
    return text + QStringLiteral("%1X%2").arg(rows).arg(cols);
}
