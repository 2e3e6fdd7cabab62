// The MEbell web-service dialog: the enable box turns the eight edits on and off, the hidden logon
// fields come back as they went in, long texts are cut to 255 characters and the port reads its
// leading digits.
#include "cameras/MebellServerConfig.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Control ids of the dialog's edits. The last four are the hidden logon fields; among them 1181
// holds the port and 1180 the password. The order here decides which digit of the string built by
// enabled() belongs to which edit.
constexpr int kEdits[] = {1976, 1977, 1978, 1979, 1177, 1181, 1179, 1180};

TEST(mebell_server_config, TheEnableBoxTurnsTheEightEditsOnAndOff)
{
    CMebellServerConfig dialog;
    tagWebServiceSettings config;
    config.bMEBellEnable = 0;
    dialog.SetConfig(config);
    const auto enabled = [&] {
        QString out;
        for (const int id : kEdits)
            out += dialog.Edit(id)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    EXPECT_EQ(enabled(), QStringLiteral("00000000"));
    dialog.EnableBox()->click();
    EXPECT_EQ(enabled(), QStringLiteral("11111111"));
    dialog.EnableBox()->click();
    EXPECT_EQ(enabled(), QStringLiteral("00000000"));
    // isHidden() asks whether the widget itself was hidden, so it gives a real answer although
    // this dialog is never shown. The four edits stay hidden even though the enable box switches
    // them along with the others.
    for (const int id : {1177, 1181, 1179, 1180})
        EXPECT_TRUE(dialog.Edit(id)->isHidden()) << id;
    EXPECT_EQ(dialog.Edit(1180)->echoMode(), QLineEdit::Password);
}

TEST(mebell_server_config, OkReadsTheRecordBack)
{
    tagWebServiceSettings config;
    config.bMEBellEnable = 1;
    config.strAddrUrl = "http://10.0.0.5:8080/VSMS/Address";
    config.strCameraUrl = "http://10.0.0.5:8080/VSMS/Camera";
    config.strAddressName = QString::fromUtf8("总部");
    config.strUserID = "guid";
    config.strLogonServerIP = "10.0.0.9";
    config.nLogonServerPort = 8800;
    config.strLogonName = "op";
    config.strLogonPassword = "pw";
    {
        CMebellServerConfig dialog;
        dialog.SetConfig(config);
        EXPECT_EQ(dialog.Edit(1181)->text(), QStringLiteral("8800"));
        dialog.accept();
        const tagWebServiceSettings& back = dialog.GetConfig();
        EXPECT_EQ(back.bMEBellEnable, 1);
        EXPECT_EQ(back.strAddrUrl, config.strAddrUrl);
        EXPECT_EQ(back.strCameraUrl, config.strCameraUrl);
        EXPECT_EQ(back.strAddressName, config.strAddressName);
        EXPECT_EQ(back.strUserID, config.strUserID);
        EXPECT_EQ(back.strLogonServerIP, config.strLogonServerIP);
        EXPECT_EQ(back.nLogonServerPort, 8800);
        EXPECT_EQ(back.strLogonName, config.strLogonName);
        EXPECT_EQ(back.strLogonPassword, config.strLogonPassword);
    }

    struct Case {
        const char* port;
        int value;
    };
    // Conversion stops at the first character that is no digit, so "12ab" gives 12. A leading
    // blank is skipped, and a text without leading digits gives 0 instead of keeping the 8800 set
    // by SetConfig.
    for (const Case& c : {Case{"", 0}, Case{"abc", 0}, Case{"12ab", 12}, Case{" 443", 443}}) {
        CMebellServerConfig dialog;
        dialog.SetConfig(config);
        dialog.Edit(1181)->setText(QString::fromLatin1(c.port));
        dialog.Edit(1976)->setText(QString(300, QLatin1Char('u')));
        // The record starts with bMEBellEnable at 1, so this single click turns it off. accept()
        // still reads the edits that are now disabled: the new port arrives and the 300 characters
        // come back as 255.
        dialog.EnableBox()->click();
        dialog.accept();
        EXPECT_EQ(dialog.GetConfig().nLogonServerPort, c.value) << c.port;
        EXPECT_EQ(dialog.GetConfig().strAddrUrl.size(), 255);
        EXPECT_EQ(dialog.GetConfig().bMEBellEnable, 0);
    }
}

}  // namespace
