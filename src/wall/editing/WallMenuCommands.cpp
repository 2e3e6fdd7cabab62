#include "wall/editing/WallMenuCommands.h"

#include "display/ScreenProtocol.h"

namespace wallmenu {

// Indexed by input code. "Componet" is the spelling the screens' own menus use.
const tagScreenInputItem kScreenInputItems[kScreenInputCodes] = {
    {0, 33090, "BNC"},   {1, 33092, "Componet"}, {2, 33085, "DVI"},    {3, 33094, "DVI2"},  {4, 33091, "HDMI"},
    {5, 33087, "RGB"},   {6, 33086, "S-VIDEO"},  {7, 33084, "VGA"},    {8, 33088, "AV1"},   {9, 33089, "AV2"},
    {10, 33093, "YPBPR"}, {11, 33109, "VGA2"},   {12, 33101, "CVBS"},  {13, 33102, "CVBS2"}, {14, 33103, "DVI3"},
    {15, 33104, "DVI4"}, {16, 33105, "CV1"},     {17, 33106, "CV2"},   {18, 33107, "SV"},   {19, 33108, "SC"},
    {20, 33111, "PC"},   {21, 33121, "HDMI2"},
};

const tagScreenInputItem* ScreenInputItem(int code)
{
    return code >= 0 && code < kScreenInputCodes ? &kScreenInputItems[code] : nullptr;
}

int ScreenInputCodeOfCommand(unsigned command)
{
    for (const tagScreenInputItem& item : kScreenInputItems) {
        if (item.nCommand == command)
            return item.nCode;
    }
    return -1;
}

int ScreenRouteIndex(int code)
{
    // The route classes are the matrix kinds the screen-matrix link keeps one port of each.
    switch (ScreenInputMatrixKind(code)) {
    case 3:
        return 0;
    case 1:
        return 1;
    case 4:
        return 2;
    case 2:
        return 3;
    default:
        return -1;
    }
}

}  // namespace wallmenu
