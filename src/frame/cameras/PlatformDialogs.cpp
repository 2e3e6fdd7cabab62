/*
 * Supplies two callbacks that each run a modal dialog and report whether it was accepted. The
 * caller's text or settings are written only after acceptance, so a cancelled dialog leaves them
 * as they were.
 */
#include "frame/cameras/PlatformDialogs.h"

#include "cameras/MebellServerConfig.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/MonitorTopPlantDlg.h"

CCommunicateSetting::tagPlatformDialogs MakePlatformDialogs()
{
    CCommunicateSetting::tagPlatformDialogs dialogs;
    dialogs.platformServer = [](QWidget* parent, QString* versionText) {
        CMonitorTopPlantDlg dialog(parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        *versionText = CMingSoftPlatform::VersionText(dialog.ChosenVersion());
        return true;
    };
    dialogs.mebellServer = [](tagWebServiceSettings& settings, QWidget* parent) {
        CMebellServerConfig dialog(parent);
        // The dialog starts from the caller's current settings.
        dialog.SetConfig(settings);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        settings = dialog.GetConfig();
        return true;
    };
    return dialogs;
}
