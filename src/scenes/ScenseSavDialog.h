#pragma once
// The scene save dialog: the current wall saved as a new scene under the first free scene id
// (shown read-only) and the name the operator types. The devices save it first; only a save they
// took is stored on the client. The name edit copies and pastes with its own shortcuts.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class CScenseSavDialog;
}

class IScenesBarContext;
class QLineEdit;
class QPushButton;

// What the save dialog asks besides the scenes bar's context (IScenesBarContext): the upper
// platform's scene lists and the mixed matrix's own save of the wall.
class ISceneSaveContext {
public:
    virtual ~ISceneSaveContext() = default;
    virtual bool UpperPlatformMode() const = 0;
    // The number of scenes the platform's scheme table lists for the wall.
    virtual int PlatformSceneCount(int wall) const = 0;
    // The wall's windows of the group into the scene store.
    virtual int SaveWallScene(int group, int sceneId, const QString& name, int processorType) = 0;
};

// The plain form: values set directly; the saves are recorded ("wall save <group> <id> <name>")
// into *pCalls when it is given, and answered 1.
class CSceneSaveContext : public ISceneSaveContext {
public:
    bool UpperPlatformMode() const override { return bUpperPlatform; }
    int PlatformSceneCount(int wall) const override { return nPlatformScenes[wall & 3]; }
    int SaveWallScene(int group, int sceneId, const QString& name, int) override
    {
        if (pCalls)
            *pCalls << QStringLiteral("wall save %1 %2 %3").arg(group).arg(sceneId).arg(name);
        return 1;
    }

    bool bUpperPlatform = false;
    int nPlatformScenes[4] = {};
    QStringList* pCalls = nullptr;
};

class CScenseSavDialog : public QDialog {
    Q_OBJECT
public:
    // The contexts (the frame's, or a test's), which must outlive the dialog.
    CScenseSavDialog(IScenesBarContext* context, ISceneSaveContext* save, QWidget* parent = nullptr);
    ~CScenseSavDialog() override;

    // IDOK after a save, IDCANCEL when cancelled or refused.
    int DoModal();
    // The first scene id the current group (group 0 where the processor keeps scenes for all
    // groups together) does not use; 0 when every id is used.
    int GetFreeSceneId() const;

    QLineEdit* IdEdit() const;
    QLineEdit* NameEdit() const;
    QPushButton* SaveButton() const;

    // "确定": the scene saved on the devices, then on the client by processor type.
    void OnOK();

private:
    void StoreOnClient(int sceneId, const QString& name);

    std::unique_ptr<Ui::CScenseSavDialog> m_ui;
    IScenesBarContext* m_context;
    ISceneSaveContext* m_save;
};
