/*
 * Tests a dialog that edits a list of controllers kept in an XML file, either by setting cells of
 * its list control or by typing into an opened cell editor. The fixture writes four controllers to
 * a temporary folder and loads them into the device list the dialog works on. A test then edits
 * rows, calls OnOK directly and judges the outcome by the dialog's result, the list in memory and
 * the file. Stored values are read back through a new list, so a change that stayed in memory
 * cannot pass for a saved one. Refused input shows as one recorded prompt and a red cell.
 */
#include "app/DeviceList.h"
#include "app/Log.h"
#include "link/Korvaths500Config.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"
#include "ui/XListCtrl.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char kListFile[] = "Controllers/Config/MultiDevice.xml";

// Four controllers: 1 serial, 2 to 4 on the network.
const char kFourControllers[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<device_list selected=\"1\">\r\n"
    "    <device id=\"1\" enable=\"1\" name=\"SDI\" type=\"6\" NetModeType=\"0\" ip=\"\" port=\"0\" "
    "com=\"COM2\" baudrate=\"9600\" />\r\n"
    "    <device id=\"2\" enable=\"0\" name=\"Hall A\" type=\"4\" NetModeType=\"1\" ip=\"192.168.1.20\" "
    "port=\"5000\" com=\"COM1\" baudrate=\"9600\" />\r\n"
    "    <device id=\"3\" enable=\"1\" name=\"Hall B\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.3\" "
    "port=\"6000\" com=\"COM1\" baudrate=\"9600\" />\r\n"
    "    <device id=\"4\" enable=\"1\" name=\"Hall C\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.4\" "
    "port=\"6000\" com=\"COM1\" baudrate=\"9600\" />\r\n"
    "</device_list>\r\n";

// googletest builds a new fixture object for each test, so no test sees the edits of another.
class multidevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the load, so that whatever the load logs goes to the temporary folder. The
        // name is appended without a separator, so Path() has to end in one.
        SetLogDir(folder.Path() + "Log");
        // A fatal failure here also keeps googletest from running the test body, which would
        // otherwise work on an empty list.
        ASSERT_TRUE(folder.Write(kListFile, kFourControllers));
        devices.Load(folder.File(kListFile));
    }

    // The controller as a fresh load of the file has it.
    tagControllerInfo Stored(int id) const
    {
        CDeviceList reread;
        reread.Load(folder.File(kListFile));
        return reread.GetDevice(id);
    }

    // Declared before the list, so it is destroyed after it.
    testsupport::TempFolder folder;
    CDeviceList devices;
};

TEST_F(multidevice, TheDeviceCountDecidesTheRowsShownAndWritten)
{
    // A count of 2 against four controllers in the file: only ids 1 and 2 get rows, and ids 3 and
    // 4 must survive the save unseen.
    CKorvaths500Config dialog(devices, 2, nullptr);
    CXListCtrl& list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), 2);
    // Columns 3 and 4 depend on the connection: controller 1 has NetModeType 0 and shows com and
    // baudrate, controller 2 has 1 and shows its ip in the same column.
    EXPECT_EQ(list.GetItemText(0, 3), "COM2");
    EXPECT_EQ(list.GetItemText(0, 4), "9600");
    EXPECT_EQ(list.GetItemCheckedState(0, 1), 1);
    EXPECT_EQ(list.GetItemText(1, 3), "192.168.1.20");
    EXPECT_EQ(list.GetItemCheckedState(1, 1), 0);
    // The item data carries the controller's id, not the row: row 1 holds id 2.
    EXPECT_EQ(list.GetItemData(1), 2u);
    EXPECT_TRUE(list.IsEditable(1, 2));
    EXPECT_FALSE(list.IsEditable(1, 0));
    EXPECT_EQ(list.GetHeaderImage(1), CXListCtrl::kHeaderImageCheckBox);

    list.SetItemText(1, 2, "Hall A2");
    list.SetCheckbox(1, 1, 1);
    // Lower case and surrounding blanks are accepted: " com3 " must be stored as port number 3.
    list.SetItemText(0, 3, " com3 ");
    list.SetItemText(0, 4, "115200");
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const tagControllerInfo serial = Stored(1);
    EXPECT_EQ(serial.nNetMode, 0);
    EXPECT_EQ(serial.nCom, 3);
    EXPECT_EQ(serial.nBaudRate, 115200);
    const tagControllerInfo hall = Stored(2);
    EXPECT_EQ(hall.strName, "Hall A2");
    EXPECT_EQ(hall.nEnable, 1);
    // The type has no edit in this test, so 4 shows that saving a row keeps the fields it was not
    // given.
    EXPECT_EQ(hall.nType, 4);
    EXPECT_EQ(Stored(3).strName, "Hall B");
    EXPECT_EQ(Stored(4).strName, "Hall C");
}

TEST_F(multidevice, ARowWithoutControllerShowsItsNumberAndIsNotRefused)
{
    CDeviceList two;
    // Only one device has id="3", so the replacement leaves the ids 1, 2, 9 and 4 and a gap at 3.
    ASSERT_TRUE(folder.Write("two.xml", QByteArray(kFourControllers).replace("id=\"3\"", "id=\"9\"")));
    two.Load(folder.File("two.xml"));
    CKorvaths500Config dialog(two, 4, nullptr);
    CXListCtrl& list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), 4);
    // Row 2 has no controller behind it: its number comes from the position, 2 + 1 = 3, while the
    // name is empty and the checkbox missing.
    EXPECT_EQ(list.GetItemText(2, 0), "3");
    EXPECT_EQ(list.GetItemText(2, 2), "");
    EXPECT_FALSE(list.HasCheckbox(2, 1));

    testsupport::PromptRecorder prompts;
    dialog.OnOK();
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A lookup of id 3 still gives a record, and its enable of 0 shows that OK did not make an
    // enabled controller of the empty row.
    EXPECT_EQ(two.GetDevice(3).nEnable, 0);
}

TEST_F(multidevice, EditedCellsTurnRedAndMarkTheCaption)
{
    CKorvaths500Config dialog(devices, 4, nullptr);
    // The dialog has to be shown: isVisible() is true for a cell editor only while its parents are
    // visible too, and the search below relies on it.
    dialog.show();
    CXListCtrl& list = dialog.List();
    const QString caption = dialog.windowTitle();
    // A failed ASSERT inside the lambda returns from the lambda only. The test itself goes on to
    // the color checks.
    auto edit = [&](int row, int col, const QString& text) {
        ASSERT_TRUE(list.EditCell(row, col));
        // Closed editors are deleted later: the open one is the one shown.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : list.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Return closes the editor through a queued call.
        QCoreApplication::processEvents();
    };
    QColor text, back;

    // Row 2 is controller 3, already named "Hall B". Typing the same text again is no change, so
    // the cell stays black and the caption as it was.
    edit(2, 2, "Hall B");
    list.GetItemColors(2, 2, &text, &back);
    EXPECT_EQ(text, QColor(0, 0, 0));
    EXPECT_EQ(dialog.windowTitle(), caption);

    edit(2, 2, "Hall X");
    list.GetItemColors(2, 2, &text, &back);
    EXPECT_EQ(text, QColor(255, 0, 0));
    EXPECT_EQ(dialog.windowTitle(), QGuiApplication::applicationDisplayName() + " *");
}

// Input the controller list cannot use is refused before anything is stored.
TEST_F(multidevice, RefusedAddressesAndNumbersKeepTheListAndTheDialog)
{
    struct Case {
        const char* address;
        const char* value;
        int badColumn;
    };
    // The first four cases are judged as serial ports: COM must start the address and be followed
    // by a number from 1 up with nothing after it, and 1234 is no accepted baud rate. The others
    // are network addresses: three parts, a part above 255, then ports above 65535, at 0 and not
    // numeric.
    const Case cases[] = {
        {"10.0.0.COM", "9600", CKorvaths500Config::kColAddress},
        {"COM3X", "9600", CKorvaths500Config::kColAddress},
        {"COM0", "9600", CKorvaths500Config::kColAddress},
        {"COM3", "1234", CKorvaths500Config::kColValue},
        {"10.0.0", "5000", CKorvaths500Config::kColAddress},
        {"192.168.1.300", "5000", CKorvaths500Config::kColAddress},
        {"192.168.1.5", "70000", CKorvaths500Config::kColValue},
        {"192.168.1.5", "0", CKorvaths500Config::kColValue},
        {"192.168.1.5", "port", CKorvaths500Config::kColValue},
    };
    // Taken once before the loop, so a write by one case would also fail the cases after it.
    const QByteArray before = folder.Read(kListFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.value);
        CKorvaths500Config dialog(devices, 4, nullptr);
        CXListCtrl& list = dialog.List();
        // A valid edit in the first row, ahead of the bad one in the last. Storing row by row
        // would have saved "renamed" before reaching the fault, which the checks on the file and
        // on "SDI" would show.
        list.SetItemText(0, 2, "renamed");
        list.SetItemText(3, 3, c.address);
        list.SetItemText(3, 4, c.value);
        testsupport::PromptRecorder prompts;
        dialog.OnOK();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(prompts.Texts().size(), 1);
        QColor text, back;
        list.GetItemColors(3, c.badColumn, &text, &back);
        EXPECT_EQ(text, QColor(255, 0, 0));
        EXPECT_EQ(folder.Read(kListFile), before);
        EXPECT_EQ(devices.GetDevice(1).strName, "SDI");
    }
}

}  // namespace
