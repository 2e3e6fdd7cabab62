#include "frame/cameras/PlatformDialogs.h"

#include "cameras/MebellServerConfig.h"
#include "cameras/MonitorTopPlantDlg.h"

CCommunicateSetting::tagPlatformDialogs MakePlatformDialogs()
{
    CCommunicateSetting::tagPlatformDialogs dialogs;
    dialogs.platformServer = [](QWidget* parent) {
        CMonitorTopPlantDlg dialog(parent);
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.mebellServer = [](tagWebServiceSettings& settings, QWidget* parent) {
        CMebellServerConfig dialog(parent);
        dialog.SetConfig(settings);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        settings = dialog.GetConfig();
        return true;
    };
    return dialogs;
}
