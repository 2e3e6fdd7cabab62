#pragma once
// The scene list's test fixture: a created list over a plain context and a scene folder, its
// menus answered by the test; and a context whose devices are the simulated processor.
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "scenes/ModifyScence.h"
#include "scenes/SceneDeviceContext.h"
#include "scenes/SceneTransfer.h"
#include "scenes/ScenesBar.h"
#include "support/ModalScript.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/PopupMenu.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The devices are the simulated processor, reached the way the frame reaches them.
class SimContext : public CScenesBarContext {
public:
    // Only a reference is kept, so the device context has to outlive this object.
    explicit SimContext(CSceneDeviceContext& device) : m_device(device) {}
    // The list and the transfers then share the device context's store; the base class's own store
    // stays unused.
    CSceneStore& Store() override { return m_device.store; }
    int CallWallScene(int sceneId, ScreenGroup group) override
    {
        // The base call is made for its record in calls. Its result is dropped, and the list sees
        // that of the transfer.
        CScenesBarContext::CallWallScene(sceneId, group);
        return CSceneTransfer(m_device).CallScene(group.Index(), sceneId);
    }
    int SaveSceneToDevice(int sceneId, const QString& name, int* outId, int isNew) override
    {
        CScenesBarContext::SaveSceneToDevice(sceneId, name, outId, isNew);
        return CSceneTransfer(m_device).SaveSceneToDevice(sceneId, name, outId, isNew);
    }
    int SaveGroupScene(int group, int sceneId, const QString& name, int type) override
    {
        CScenesBarContext::SaveGroupScene(group, sceneId, name, type);
        return CSceneTransfer(m_device).SaveGroupScene(group, sceneId, name, type);
    }

private:
    CSceneDeviceContext& m_device;
};


constexpr unsigned kGroupScenesDate = 0x130501;
constexpr int kOpen = CScenesBar::ID_OPEN_SCENE;
constexpr int kSave = CScenesBar::ID_SAVE_SCENE;
constexpr int kEdit = CScenesBar::ID_EDIT_SCENE;
constexpr int kDelete = CScenesBar::ID_DELETE_SCENE;

// The simulated processor (three windows on group 0) and a context whose devices it is.
struct SimulatedProcessor {
    // Members are destroyed from the bottom up: the context before the device it refers to, then
    // the link, and the simulator last, while nothing uses its port any more.
    testsupport::SimProcess sim;
    std::unique_ptr<testsupport::ProcessorLink> link;
    CSceneDeviceContext device;
    std::unique_ptr<SimContext> context;

    // Ids come in the order the simulator lists its windows, so comparing two results also
    // compares that order.
    QStringList Windows()
    {
        QStringList ids;
        for (const QJsonValue& w : sim.Windows(0))
            ids << QString::number(w.toObject().value(QStringLiteral("id")).toInt());
        return ids;
    }
};

class ScenesBarTest : public ::testing::Test {
protected:
    // Starts the simulated processor over the list's scene folder; the list uses it.
    void StartProcessor(SimulatedProcessor& p)
    {
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(p.sim.Start(testsupport::SimScenario(QStringLiteral("processor-basic.json"))));
        p.link = std::make_unique<testsupport::ProcessorLink>(p.sim.Port());
        ASSERT_TRUE(p.link->Connected());
        p.device.lDeviceHandle = p.link->Handle();
        p.device.nProcessorType = 4;
        // Same folder but a second store object: StoreScene goes on writing through context.store,
        // not through this one.
        p.device.store.SetFolder(context.store.GetFolder());
        p.device.store.SetDeviceVersion(0, kGroupScenesDate);
        p.context = std::make_unique<SimContext>(p.device);
        // The list keeps a plain pointer into p, which is usually local to a test. Give the list
        // its own context again before p ends.
        bar.SetContext(p.context.get());
    }

    void SetUp() override
    {
        // The log folder is global, so its value is copied before it is changed and put back in
        // TearDown.
        m_savedLogDir = *GetLogDir();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + QStringLiteral("Log")));
        ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Layouts"))));
        context.store.SetFolder(m_folder.Path() + QStringLiteral("Layouts\\"));
        context.store.SetDeviceVersion(0, kGroupScenesDate);  // 40 device scenes, kept per group
        // The context comes before Create, because creating the list may already report hot-key
        // conflicts through it.
        bar.SetContext(&context);
        ASSERT_EQ(bar.Create(&page, CScenesBar::kControlId), 1);
        page.resize(320, 480);
        bar.resize(300, 400);
        // Takes the place of showing the menu: the offered commands are noted and menuChoice is
        // returned at once.
        m_previousMenu = SetPopupMenuHandler([this](QMenu& menu, const QPoint&) {
            menuCommands = Commands(menu);
            return menuChoice;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must not stay installed after the test.
        SetPopupMenuHandler(m_previousMenu);
        platform::DropProfileCache();
        SetLogDir(m_savedLogDir);
    }

    // An action without data, such as a separator, appears as 0.
    static std::vector<int> Commands(const QMenu& menu)
    {
        std::vector<int> ids;
        for (const QAction* action : menu.actions())
            ids.push_back(action->data().toInt());
        return ids;
    }

    // A scene of one group, as a save of the wall leaves it (no windows needed here).
    void StoreScene(int sceneId, int group, const char* name)
    {
        tagSceneGroup header;
        header.no = sceneId;
        header.name = QString::fromUtf8(name);
        header.valid = 1;
        ASSERT_TRUE(context.store.SaveSceneGroup(4, group, header, {}));
    }

    QString NameOf(int sceneId) const
    {
        for (int row = 0; row < bar.RowCount(); ++row)
            if (bar.RowSceneId(row) == sceneId)
                return bar.RowName(row);
        // Differs from an empty string, which is the name of a row that has none.
        return QStringLiteral("(no row)");
    }

    QString StoredName(int sceneId, int group) const
    {
        const auto scenes = context.store.GetScenes();
        const auto it = scenes.find(sceneId);
        // An unknown scene and an unnamed one both give an empty string.
        return it == scenes.end() ? QString() : it->second.groups[group].name;
    }

    // The operator's answer to the scene property dialog the next command opens.
    void AnswerNameDialog(testsupport::ModalScript& script, const char* name, bool ok = true)
    {
        // Must be queued before the command that opens the dialog, since that command blocks until
        // it closes. The name is kept as a pointer and has to live until then; string literals do.
        script.Then<CModifyScence>([name, ok](CModifyScence* dialog) {
            dialog->NameEdit()->setText(QString::fromUtf8(name));
            if (ok)
                dialog->accept();
            else
                dialog->reject();
        });
    }

    // The operator selects the scene's row and saves over it under the name.
    void SaveFromBar(int sceneId, const char* name)
    {
        // Saving acts on the selected row, so the selection comes first.
        bar.SelectScene(sceneId, 0);
        testsupport::ModalScript script;
        AnswerNameDialog(script, name);
        bar.OnSaveScene();
        EXPECT_EQ(script.Done(), 1);
    }

    QPoint RowPoint(int sceneId)
    {
        for (int row = 0; row < bar.RowCount(); ++row) {
            if (bar.RowSceneId(row) == sceneId) {
                // Scrolled into view first, so the centre, in viewport coordinates, is a point the
                // mouse can reach. An unknown scene gives (0, 0), which is not outside the list.
                bar.scrollToItem(bar.topLevelItem(row));
                return bar.visualItemRect(bar.topLevelItem(row)).center();
            }
        }
        return {};
    }

    QString Logs() const { return testsupport::DailyLogs(m_folder.Path() + QStringLiteral("Log")); }

    testsupport::TempFolder m_folder;
    CScenesBarContext context;
    QWidget page;
    // Declared after page and so destroyed before it; a widget held as a member must not be left
    // for its parent to delete.
    CScenesBar bar;
    testsupport::PromptRecorder prompts;
    std::vector<int> menuCommands;
    int menuChoice = 0;

private:
    QString m_savedLogDir;
    PopupMenuHandler m_previousMenu;
};


}  // namespace
