// The multi-device settings on the demo's controller list (two controllers, four rows): OK saves
// the list however often it is pressed. Its empty rows stay without a controller, so the next
// opening shows them empty again and its OK is not refused; a row filled in is kept with its
// element, and a row emptied again leaves the list. Each time a new list loads what was written.
#include "app/DeviceList.h"
#include "app/Log.h"
#include "link/Korvaths500Config.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"
#include "ui/XListCtrl.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace controllerlistsavesagaintest {

const char kListFile[] = "Controllers/Config/MultiDevice.xml";

class controllerListSavesAgain : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(m_folder.Path() + "Log");
        // The demo's list as scripts/demo fills it in.
        QFile demo(QStringLiteral(TESSALY_SOURCE_DIR "/res/demo-home/Controllers/Config/MultiDevice.xml.in"));
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
        QByteArray list = demo.readAll();
        list.replace("@SIM_PORT@", "5000").replace("@SDI_PORT@", "5001");
        ASSERT_TRUE(m_folder.Write(kListFile, list));
        m_devices.Load(m_folder.File(kListFile));
    }

    // The operator opens the dialog (four rows), lets `fill` edit its list and presses OK:
    // whether it closed, with no prompt.
    template <class Fill>
    bool PressOk(Fill fill)
    {
        testsupport::PromptRecorder prompts;
        CKorvaths500Config dialog(m_devices, 4, nullptr);
        fill(dialog.List());
        dialog.OnOK();
        EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join('\n').toStdString();
        return dialog.result() == QDialog::Accepted;
    }
    bool PressOk()
    {
        return PressOk([](CXListCtrl&) {});
    }

    // The numbers and names a new list loads from the file.
    std::map<int, QString> Loaded() const
    {
        CDeviceList reread;
        reread.Load(m_folder.File(kListFile));
        std::map<int, tagControllerInfo> devices;
        reread.GetDeviceMap(devices);
        std::map<int, QString> names;
        for (const auto& [id, rec] : devices)
            names[id] = rec.strName;
        return names;
    }
    // The same of the list in use.
    std::map<int, QString> Held() const
    {
        std::map<int, tagControllerInfo> devices;
        m_devices.GetDeviceMap(devices);
        std::map<int, QString> names;
        for (const auto& [id, rec] : devices)
            names[id] = rec.strName;
        return names;
    }

    testsupport::TempFolder m_folder;
    CDeviceList m_devices;
};

TEST_F(controllerListSavesAgain, ThreeOksInARowEachSaveTheListUnchanged)
{
    const std::map<int, QString> demo = {{1, "Demo wall"}, {2, "SDI matrix"}};
    ASSERT_EQ(Loaded(), demo);
    QByteArray first;
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(testing::Message() << "OK number " << press);
        EXPECT_TRUE(PressOk());
        EXPECT_EQ(Held(), demo) << "an empty row gets no controller";
        EXPECT_EQ(Loaded(), demo);
        if (press == 1)
            first = m_folder.Read(kListFile);
        else
            EXPECT_EQ(m_folder.Read(kListFile), first) << "an unchanged list is written as before";
        // The next opening shows the empty rows empty.
        CKorvaths500Config dialog(m_devices, 4, nullptr);
        for (const int row : {2, 3}) {
            for (const int column : {CKorvaths500Config::kColName, CKorvaths500Config::kColAddress,
                                     CKorvaths500Config::kColValue})
                EXPECT_EQ(dialog.List().GetItemText(row, column), QString()) << "row " << row + 1;
        }
    }
}

TEST_F(controllerListSavesAgain, ARowFilledAndEmptiedAgainIsSavedEachTime)
{
    // Row 3 filled in: the controller is kept, with its element, and comes back after a restart.
    EXPECT_TRUE(PressOk([](CXListCtrl& list) {
        list.SetCheckbox(2, CKorvaths500Config::kColEnable, 1);
        list.SetItemText(2, CKorvaths500Config::kColName, QStringLiteral("Hall B"));
        list.SetItemText(2, CKorvaths500Config::kColAddress, QStringLiteral("10.0.0.3"));
        list.SetItemText(2, CKorvaths500Config::kColValue, QStringLiteral("6000"));
    }));
    const std::map<int, QString> filled = {{1, "Demo wall"}, {2, "SDI matrix"}, {3, "Hall B"}};
    EXPECT_EQ(Held(), filled);
    EXPECT_EQ(Loaded(), filled);
    EXPECT_TRUE(PressOk()) << "the filled list saves again";
    EXPECT_EQ(Loaded(), filled);

    // Emptied again: the controller leaves the list and the file, and the next OK saves too.
    EXPECT_TRUE(PressOk([](CXListCtrl& list) {
        list.SetCheckbox(2, CKorvaths500Config::kColEnable, 0);
        for (const int column : {CKorvaths500Config::kColName, CKorvaths500Config::kColAddress,
                                 CKorvaths500Config::kColValue})
            list.SetItemText(2, column, QString());
    }));
    const std::map<int, QString> demo = {{1, "Demo wall"}, {2, "SDI matrix"}};
    EXPECT_EQ(Held(), demo);
    EXPECT_EQ(Loaded(), demo);
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(Loaded(), demo);
}

// The row of the controller in use emptied: refused with the reason, the dialog open, the list and
// its file as they were; another controller's row emptied leaves the list as before.
TEST_F(controllerListSavesAgain, TheRowOfTheControllerInUseEmptiedIsRefusedWithTheReason)
{
    const QByteArray before = m_folder.Read(kListFile);
    const auto empty = [](int row) {
        return [row](CXListCtrl& list) {
            list.SetCheckbox(row, CKorvaths500Config::kColEnable, 0);
            for (const int column : {CKorvaths500Config::kColName, CKorvaths500Config::kColAddress,
                                     CKorvaths500Config::kColValue})
                list.SetItemText(row, column, QString());
        };
    };
    ASSERT_EQ(m_devices.GetCurrentIndex(), 1);
    {
        testsupport::PromptRecorder prompts;
        CKorvaths500Config dialog(m_devices, 4, nullptr);
        empty(0)(dialog.List());
        dialog.OnOK();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";
        EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("控制器 1 正在使用, 不能清空: 请先选择其他控制器")});
    }
    const std::map<int, QString> demo = {{1, "Demo wall"}, {2, "SDI matrix"}};
    EXPECT_EQ(Held(), demo);
    EXPECT_EQ(m_folder.Read(kListFile), before) << "the file is left byte for byte";

    EXPECT_TRUE(PressOk(empty(1))) << "another controller's row leaves the list";
    EXPECT_EQ(Loaded(), (std::map<int, QString>{{1, "Demo wall"}}));
}

}  // namespace controllerlistsavesagaintest
