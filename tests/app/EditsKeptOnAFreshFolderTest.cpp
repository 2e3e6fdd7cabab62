// Every XML store that keeps a value the operator types or confirms keeps the first edit on a
// program folder laid out as the demo's, where its file is missing (as the demo has no wall
// output-channel names, rights or SDI scenes), empty, or holds only a declaration: the store makes
// the root its load reads, and a first and a second edit come back when the program starts again
// (a new store loading the file). A file whose root has another name is someone else's: the edit
// is refused with its reason, memory keeps what it held, and the file stays byte for byte.
#include "app/AudioDeviceStore.h"
#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/SignalSourceStore.h"
#include "app/StoreValueRefusal.h"
#include "app/UserRights.h"
#include "link/Korvaths500Config.h"
#include "matrix/MatrixManager.h"
#include "matrix/sdi/SDIMatrixScenes.h"
#include "support/DeviceExFake.h"
#include "support/PromptRecorder.h"
#include "support/StoreReaders.h"
#include "support/TestSupport.h"
#include "ui/XListCtrl.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editskeptonafreshfoldertest {

using namespace storereaders;

// The states of a store's file the first edit meets.
struct tagFileState {
    const char* what;
    bool exists;
    QByteArray bytes;
    bool otherRoot;
};

const tagFileState kStates[] = {
    {"missing", false, {}, false},
    {"empty", true, {}, false},
    {"a declaration alone", true, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n", false},
    {"a root of another name", true, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<OTHER>\r\n    <keep id=\"1\" />\r\n</OTHER>\r\n",
     true},
};

// A store of the program: where its file lies in the program folder, how the program loads it,
// how the operator's edit reaches it, and what a new store loads back.
struct tagStoreRow {
    const char* what;
    const char* file;
    // Loads the store in use from the folder, as the program does when it starts.
    std::function<void()> start;
    // The operator's edit number k (1 or 2), of item k: its refusal, None when taken.
    std::function<XmlStoreValueFault(int k)> edit;
    // Item k's name as the store in use holds it now.
    std::function<QString(int k)> held;
    // Item k's name as a new store loads it from the file (the program started again).
    std::function<QString(int k)> reloaded;
    // The store holds its items without a file (the audio names hold none until one loads, and
    // the audio dialog then shows its own: the rename of a missing file is its own).
    bool itemsWithoutFile = true;
};

QString Typed(int k)
{
    return QStringLiteral("Edit %1 \u5927\u5c4f").arg(k);
}

class editsKeptOnAFreshFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder as scripts/demo lays it out.
        const QString home = m_folder.Path();
        ASSERT_TRUE(testsupport::LayOutDemoHome(m_folder));
        SetLogDir(home + "Log");
    }

    QString File(const char* relative) const { return m_folder.File(relative); }

    // The store rows, from the program's list of the stores that keep typed names.
    std::vector<tagStoreRow> Rows()
    {
        std::vector<tagStoreRow> rows;
        rows.push_back({"signal-source names", "Controllers/Config/SpM_Name.xml",
                        [this] {
                            m_names = std::make_unique<CSignalSourceStore>();
                            m_names->LoadSourceNames(File("Controllers/Config/SpM_Name.xml"));
                        },
                        [this](int k) { return m_names->SetSourceName(1, k, 0, Typed(k).toStdString()); },
                        [this](int k) { return Source(*m_names, k); },
                        [this](int k) {
                            CSignalSourceStore fresh;
                            fresh.LoadSourceNames(File("Controllers/Config/SpM_Name.xml"));
                            return Source(fresh, k);
                        }});
        rows.push_back({"controller names", "Controllers/Config/SpM_Name.xml",
                        [this] {
                            m_names = std::make_unique<CSignalSourceStore>();
                            m_names->LoadSourceNames(File("Controllers/Config/SpM_Name.xml"));
                        },
                        [this](int k) { return m_names->SetControllerName(k, Typed(k).toStdString()); },
                        [this](int k) { return Controller(*m_names, k); },
                        [this](int k) {
                            CSignalSourceStore fresh;
                            fresh.LoadSourceNames(File("Controllers/Config/SpM_Name.xml"));
                            return Controller(fresh, k);
                        }});
        rows.push_back({"wall output-channel names", "Controllers/1/Config/OuputChannl.xml",
                        [this] {
                            m_names = std::make_unique<CSignalSourceStore>();
                            m_names->LoadWallChannels(File("Controllers/1/Config/OuputChannl.xml"));
                        },
                        [this](int k) {
                            tagNameSet names;
                            names.SetAll(Typed(k));
                            XmlStoreValueFault fault = XmlStoreValueFault::None;
                            const int taken = m_names->SetWallChannelName(0, k, &names, &fault);
                            EXPECT_EQ(taken, fault == XmlStoreValueFault::None ? 1 : 0);
                            return fault;
                        },
                        [this](int k) { return Wall(*m_names, k); },
                        [this](int k) {
                            CSignalSourceStore fresh;
                            fresh.LoadWallChannels(File("Controllers/1/Config/OuputChannl.xml"));
                            return Wall(fresh, k);
                        }});
        rows.push_back({"audio names", "Controllers/1/Config/AudioMatrix.xml",
                        [this] {
                            m_audio = std::make_unique<CAudioDeviceStore>();
                            m_audio->Load(File("Controllers/1/Config/AudioMatrix.xml"));
                        },
                        [this](int k) { return m_audio->SetInputName(7, k, Typed(k).toStdString()); },
                        [this](int k) { return Audio(*m_audio, k); },
                        [this](int k) {
                            CAudioDeviceStore fresh;
                            fresh.Load(File("Controllers/1/Config/AudioMatrix.xml"));
                            return Audio(fresh, k);
                        },
                        false});
        rows.push_back({"controller list", "Controllers/Config/MultiDevice.xml",
                        [this] {
                            m_devices = std::make_unique<CDeviceList>();
                            m_devices->Load(File("Controllers/Config/MultiDevice.xml"));
                        },
                        [this](int k) { return ControllerDialogOk(k); },
                        [this](int k) { return Listed(*m_devices, k + 2); },
                        [this](int k) {
                            CDeviceList fresh;
                            fresh.Load(File("Controllers/Config/MultiDevice.xml"));
                            return Listed(fresh, k + 2);
                        }});
        rows.push_back({"matrix input names", "Controllers/1/Config/Matrix-Route.xml",
                        [this] {
                            m_matrices = std::make_unique<CMatrixManager>();
                            m_matrices->SetControllerPaths(m_folder.Path(), 1);
                            m_matrices->Reload();
                        },
                        [this](int k) {
                            XmlStoreValueFault fault = XmlStoreValueFault::None;
                            m_matrices->SetChannelInfo(1, k, k, Typed(k), &fault);
                            return fault;
                        },
                        [this](int k) { return MatrixChannel(*m_matrices, k); },
                        [this](int k) {
                            CMatrixManager fresh;
                            fresh.SetControllerPaths(m_folder.Path(), 1);
                            fresh.Reload();
                            return MatrixChannel(fresh, k);
                        }});
        rows.push_back({"matrix layout names", "Controllers/1/matrixLayout/name/Layout_Name.xml",
                        [this] {
                            m_matrices = std::make_unique<CMatrixManager>();
                            m_matrices->SetControllerPaths(m_folder.Path(), 1);
                            m_matrices->Reload();
                            m_matrices->LoadLayoutNames();
                        },
                        [this](int k) {
                            XmlStoreValueFault fault = XmlStoreValueFault::None;
                            m_matrices->SetLayoutName(1, k, Typed(k), &fault);
                            return fault;
                        },
                        [this](int k) { return Layout(*m_matrices, k); },
                        [this](int k) {
                            CMatrixManager fresh;
                            fresh.SetControllerPaths(m_folder.Path(), 1);
                            fresh.Reload();
                            fresh.LoadLayoutNames();
                            return Layout(fresh, k);
                        }});
        rows.push_back({"user rights", "Controllers/Config/UserRights.xml",
                        [this] {
                            m_rights = std::make_unique<CUserRights>();
                            m_rights->Load(File("Controllers/Config/UserRights.xml"));
                        },
                        [this](int k) {
                            XmlStoreValueFault fault = XmlStoreValueFault::None;
                            m_rights->SetUserScreens(Typed(k).toStdString(), 3, 0, {k}, &fault);
                            return fault;
                        },
                        [this](int k) { return User(*m_rights, k); },
                        [this](int k) {
                            CUserRights fresh;
                            fresh.Load(File("Controllers/Config/UserRights.xml"));
                            return User(fresh, k);
                        }});
        rows.push_back({"SDI matrix scenes", "Controllers/1/Config/SDIMatrixScene.xml",
                        [this] {
                            m_sdi = std::make_unique<CSDIMatrixScenes>();
                            m_sdi->Load(File("Controllers/1/Config/SDIMatrixScene.xml"));
                        },
                        [this](int k) {
                            XmlStoreValueFault fault = XmlStoreValueFault::None;
                            m_sdi->SaveScene(k, Typed(k).toStdString(), CSDIMatrixRouting(), &fault);
                            return fault;
                        },
                        [this](int k) { return Scene(*m_sdi, k); },
                        [this](int k) {
                            CSDIMatrixScenes fresh;
                            fresh.Load(File("Controllers/1/Config/SDIMatrixScene.xml"));
                            return Scene(fresh, k);
                        }});
        return rows;
    }

    // The multi-device settings dialog: row k + 2 (a controller the demo does not list) filled
    // in with a name and an address, then OK. Its refusal is told with the dialog left open.
    XmlStoreValueFault ControllerDialogOk(int k)
    {
        testsupport::PromptRecorder prompts;
        CKorvaths500Config dialog(*m_devices, 4, nullptr);
        const int row = k + 1;
        dialog.List().SetItemText(row, CKorvaths500Config::kColName, Typed(k));
        dialog.List().SetItemText(row, CKorvaths500Config::kColAddress, QStringLiteral("10.0.0.%1").arg(k));
        dialog.List().SetItemText(row, CKorvaths500Config::kColValue, QStringLiteral("5000"));
        dialog.OnOK();
        if (dialog.result() == QDialog::Accepted) {
            EXPECT_TRUE(prompts.Texts().isEmpty());
            return XmlStoreValueFault::None;
        }
        const QString told = StoreValueRefusalText(XmlStoreValueFault::OtherRoot);
        EXPECT_EQ(prompts.Texts(), QStringList{told}) << "the refusal is told with the dialog open";
        return prompts.Texts() == QStringList{told} ? XmlStoreValueFault::OtherRoot : XmlStoreValueFault::Unwritable;
    }

    static QString User(const CUserRights& rights, int k) { return storereaders::User(rights, Typed(k), k); }

    testsupport::TempFolder m_folder;
    testsupport::DeviceExFake m_plugIn;
    std::unique_ptr<CSignalSourceStore> m_names;
    std::unique_ptr<CAudioDeviceStore> m_audio;
    std::unique_ptr<CDeviceList> m_devices;
    std::unique_ptr<CMatrixManager> m_matrices;
    std::unique_ptr<CUserRights> m_rights;
    std::unique_ptr<CSDIMatrixScenes> m_sdi;
};

TEST_F(editsKeptOnAFreshFolder, EveryStoreKeepsTheFirstEditsOrLeavesAFileOfAnotherRootAsItIs)
{
    for (const tagStoreRow& row : Rows()) {
        for (const tagFileState& state : kStates) {
            if (!row.itemsWithoutFile && (!state.exists || state.bytes.isEmpty()))
                continue;
            SCOPED_TRACE(testing::Message() << row.what << ", its file " << state.what);
            const QString path = File(row.file);
            const QByteArray demo = m_folder.Read(row.file);
            QFile::remove(path);
            if (state.exists)
                ASSERT_TRUE(m_folder.Write(row.file, state.bytes));
            row.start();

            for (const int k : {1, 2}) {
                const QString before = row.held(k);
                const XmlStoreValueFault fault = row.edit(k);
                if (state.otherRoot) {
                    EXPECT_EQ(fault, XmlStoreValueFault::OtherRoot) << "edit " << k;
                    EXPECT_EQ(row.held(k), before) << "a refused edit leaves memory as it was";
                    EXPECT_EQ(m_folder.Read(row.file), state.bytes) << "the file is left byte for byte";
                } else {
                    EXPECT_EQ(fault, XmlStoreValueFault::None) << "edit " << k;
                }
            }
            if (!state.otherRoot) {
                for (const int k : {1, 2})
                    EXPECT_EQ(row.reloaded(k), Typed(k)) << "edit " << k << " after a restart";
            }

            // The demo's own file for the next state.
            QFile::remove(path);
            if (!demo.isEmpty())
                ASSERT_TRUE(m_folder.Write(row.file, demo));
        }
    }
}

}  // namespace editskeptonafreshfoldertest
