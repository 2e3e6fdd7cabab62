// The keyboard settings dialog: what it shows of the bridge and the peer link, its enable rules,
// and what OK writes.
#include "app/Language.h"
#include "app/Log.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "matrix/keyboard/KeyboardSettting.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Every key the bridge writes, with the values it would write for them, and the rest.
const char kFile[] =
    "[UDP]\r\nRemotePort=1026\r\nLocalPort=1027\r\n"
    "[COM]\r\nID=COM2\r\nBoadrate=19200\r\n"
    "[TransEnable]\r\nEnable=1\r\nCOM=0\r\nUDP=1\r\n"
    "[TransCode]\r\nEnable=0\r\nTransProtocal=2\r\nUDP=1\r\nLocalPort=0\r\nRemotePort=20\r\nMatrixIP=10.1.2.3\r\n"
    "COM=COM3\r\nBaudRate=9600\r\nParity=2\r\nDataBit=7\r\nStopBit=1\r\nFunCodeDelayTime=30\r\nDisk1=2\r\nDisk2=3\r\n"
    "[LogIn]\r\nuserid=3\r\npassword=135790\r\n"
    "[P2PKeyboard]\r\nMatrixLogID=4\r\nLocalPort=0\r\nRemotePort=20000\r\n"
    "[MATRIX_LIST]\r\n7=10.0.0.4:20000\r\n";

// Each test gets a bridge and a peer link loaded from its own copy of kFile, and a dialog built on
// both. The dialog is never run modally: tests set its controls and click its buttons directly,
// and check the outcome as soon as click returns.
class keyboardSettingsDlg : public ::testing::Test {
protected:
    keyboardSettingsDlg() : m_savedLogDir(*GetLogDir())
    {
        SetLogDir(m_folder.File("Log"));
        m_path = m_folder.File(QStringLiteral("Keyboard.ini"));
        m_folder.Write(QStringLiteral("Keyboard.ini"), kFile);
        // Joined both ways before either reads the file; the dialog comes last because it shows
        // what the two have loaded.
        m_bridge.SetPeerLink(&m_peers);
        m_peers.SetBridge(&m_bridge);
        m_bridge.LoadConfig(m_path);
        m_peers.LoadConfig(m_path);
        m_dialog = std::make_unique<CKeyboardSettting>(m_bridge, m_peers, m_ports);
    }
    ~keyboardSettingsDlg() override
    {
        // The dialog goes first because it works on the bridge and the link. CloseChannels comes
        // while m_peers still exists: declared after m_bridge, it is destroyed before it. The log
        // directory is put back last, so lines logged while closing stay in the test's folder.
        m_dialog.reset();
        m_bridge.CloseChannels();
        *GetLogDir() = m_savedLogDir;
    }

    // Null when the control is not a T, so T has to be its class or a base; QAbstractButton serves
    // check boxes, radio buttons and push buttons alike.
    template <class T>
    T* Item(int id) const
    {
        return qobject_cast<T*>(m_dialog->GetDlgItem(id));
    }
    bool Enabled(int id) const { return m_dialog->GetDlgItem(id)->isEnabled(); }

    // Every key of the file with its value.
    std::map<QString, QString> Values() const
    {
        // The dialog may have written the file since the last read, so values cached earlier must
        // not answer for it.
        platform::DropProfileCache();
        // Keyed as section/key, for example P2PKeyboard/MatrixLogID with 4, so one comparison of
        // two maps finds changed, lost and added keys.
        std::map<QString, QString> values;
        for (const QString& section : platform::GetPrivateProfileSectionNames(m_path))
            for (const QString& key : platform::GetPrivateProfileKeyNames(section, m_path))
                values[section + "/" + key] = platform::GetPrivateProfileString(section, key, QString(), m_path);
        return values;
    }

    testsupport::TempFolder m_folder;
    QString m_savedLogDir;
    QString m_path;
    // A fixed list, so the tests do not depend on the machine's serial ports; index 0 is COM1.
    std::vector<tagComPortEntry> m_ports{{1, "COM1"}, {2, "COM2"}, {3, "COM3"}};
    CKeyboardBridge m_bridge;
    CKeyboardP2PLink m_peers;
    std::unique_ptr<CKeyboardSettting> m_dialog;
};

}  // namespace

TEST_F(keyboardSettingsDlg, ShowsTheBridgeAndTheLogicalAddress)
{
    EXPECT_TRUE(Item<QAbstractButton>(1537)->isChecked());
    EXPECT_TRUE(Item<QAbstractButton>(1891)->isChecked());
    EXPECT_EQ(QStringLiteral("COM2"), Item<QComboBox>(1894)->currentText());
    EXPECT_EQ(19200, Item<QComboBox>(1893)->currentData().toInt());
    EXPECT_EQ(8, Item<QComboBox>(1893)->count());
    // The two ports differ in kFile, so swapped boxes would show.
    EXPECT_EQ(QStringLiteral("1027"), Item<QLineEdit>(1895)->text());
    EXPECT_EQ(QStringLiteral("1026"), Item<QLineEdit>(1896)->text());

    QComboBox* protocols = Item<QComboBox>(1911);
    ASSERT_EQ(3, protocols->count());
    // The stored protocol number is the item's data, not its index; index 2, for one, stands for
    // 3.
    EXPECT_EQ(2, protocols->currentData().toInt());
    EXPECT_EQ(CKeyboardSettting::ProtocolNames(GetLanguageIndex()), (QStringList{protocols->itemText(0), protocols->itemText(1),
                                                                                  protocols->itemText(2)}));
    EXPECT_EQ(QStringLiteral("Tiandy Tech Monitor Protocol"), CKeyboardSettting::ProtocolNames(3).at(1));
    EXPECT_EQ(QStringLiteral("10.1.2.3"), Item<QLineEdit>(1900)->text());
    EXPECT_EQ(QStringLiteral("COM3"), Item<QComboBox>(1899)->currentText());
    EXPECT_TRUE(Item<QAbstractButton>(1912)->isChecked());
    EXPECT_FALSE(Item<QAbstractButton>(1910)->isChecked());
    EXPECT_EQ(4, Item<QSpinBox>(1915)->value());
    EXPECT_EQ(10000, Item<QSpinBox>(1915)->maximum());
    testsupport::WriteWindowPicture(*m_dialog, "keyboard-settings.png");
}

TEST_F(keyboardSettingsDlg, EnableRulesFollowTheClicks)
{
    struct Step {
        const char* what;
        int click;  // 0: as opened
        bool e1891, e1892, e1894, e1893, e1895, e1896;
    };
    // Each row starts from the state the row before it left. The boxes 1895 and 1896 stay disabled
    // throughout, also with UDP chosen. The click on 1892 in the fifth row does nothing because Qt
    // ignores click() on a disabled button. Ticking 1537 again then enables 1894 and 1893,
    // although UDP was the last choice that took effect.
    const Step steps[] = {
        {"opened on UDP", 0, true, true, false, false, false, false},
        {"serial chosen", 1892, true, true, true, true, false, false},
        {"UDP chosen", 1891, true, true, false, false, false, false},
        {"keyboard unticked", 1537, false, false, false, false, false, false},
        {"a disabled radio takes no click", 1892, false, false, false, false, false, false},
        {"keyboard ticked again", 1537, true, true, true, true, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.click)
            Item<QAbstractButton>(s.click)->click();
        EXPECT_EQ(s.e1891, Enabled(1891));
        EXPECT_EQ(s.e1892, Enabled(1892));
        EXPECT_EQ(s.e1894, Enabled(1894));
        EXPECT_EQ(s.e1893, Enabled(1893));
        EXPECT_EQ(s.e1895, Enabled(1895));
        EXPECT_EQ(s.e1896, Enabled(1896));
    }
    // Transcoding was off when the dialog opened; its check has no handler.
    for (const int id : {1911, 1912, 1913, 1902, 1899, 1897, 1898, 1900})
        EXPECT_FALSE(Enabled(id)) << id;
    // kFile has transcoding off, so this click ticks the box, and 1911 still stays disabled.
    Item<QAbstractButton>(1910)->click();
    EXPECT_FALSE(Enabled(1911));
}

TEST_F(keyboardSettingsDlg, OkWritesTheLogicalAddressAndKeepsTheRest)
{
    // Taken before the click, then changed in one entry, so the comparison below also fails when
    // OK touches another key.
    std::map<QString, QString> expected = Values();
    Item<QSpinBox>(1915)->setValue(25);
    Item<QAbstractButton>(1)->click();
    EXPECT_EQ(QDialog::Accepted, m_dialog->result());
    // OK updates the link in memory as well as the file.
    EXPECT_EQ(25, m_peers.GetLogicalAddress());
    expected["P2PKeyboard/MatrixLogID"] = QStringLiteral("25");
    EXPECT_EQ(expected, Values());

    // The bridge holds what it held, the fields the dialog does not show included.
    tagKeyboardConfig c;
    m_bridge.GetConfig(&c);
    EXPECT_EQ(QStringLiteral("135790"), c.strPassword);
    EXPECT_EQ(30, c.nFunCodeDelayTime);
    EXPECT_EQ(2, c.nMatrixParity);
    EXPECT_EQ(3, c.nUserId);
}

TEST_F(keyboardSettingsDlg, OkStoresTheShownSettings)
{
    Item<QAbstractButton>(1892)->click();
    Item<QComboBox>(1894)->setCurrentIndex(0);
    // Unticked after the line was chosen: the choice is stored all the same, so COM = 1 and UDP =
    // 0 stand beside Enable = 0.
    Item<QAbstractButton>(1537)->click();  // no keyboard on this machine after all
    // 1911 and 1900 are disabled because transcoding is off; setting them from code still works,
    // and OK stores them regardless.
    Item<QComboBox>(1911)->setCurrentIndex(2);
    Item<QLineEdit>(1900)->setText(QStringLiteral("10.9.8.7"));
    Item<QAbstractButton>(1)->click();
    platform::DropProfileCache();
    const auto value = [&](const char* section, const char* key) {
        return platform::GetPrivateProfileString(QLatin1String(section), QLatin1String(key), QString(), m_path);
    };
    EXPECT_EQ(QStringLiteral("0"), value("TransEnable", "Enable"));
    EXPECT_EQ(QStringLiteral("0"), value("TransEnable", "UDP"));
    EXPECT_EQ(QStringLiteral("1"), value("TransEnable", "COM"));
    EXPECT_EQ(QStringLiteral("COM1"), value("COM", "ID"));
    EXPECT_EQ(QStringLiteral("3"), value("TransCode", "TransProtocal"));
    EXPECT_EQ(QStringLiteral("10.9.8.7"), value("TransCode", "MatrixIP"));
    EXPECT_EQ(QStringLiteral("135790"), value("LogIn", "password"));
    // Cancel changes nothing.
    CKeyboardSettting again(m_bridge, m_peers, m_ports);
    again.GetDlgItem(1900)->setProperty("text", QStringLiteral("10.0.0.1"));
    qobject_cast<QAbstractButton*>(again.GetDlgItem(2))->click();
    platform::DropProfileCache();
    EXPECT_EQ(QStringLiteral("10.9.8.7"), value("TransCode", "MatrixIP"));
}
