/*
 * Chooses and fills in the message for a command that was not sent, from the window's fate and,
 * for a called scene, from who called it. The outer switch sorts by fate and the inner one by
 * caller; what neither answers falls through to a more general sentence. The text is looked up at
 * the time of the call, in the translation context "CExampleView".
 */
#include "wall/commands/ChosenWindowRefusal.h"

#include "wall/commands/OperatorWork.h"

#include <QCoreApplication>

QString ChosenWindowRefusalText(int group, int nPos, ChosenWindowFate fate, const tagSceneCalled& scene)
{
    // Groups count from 0 in the code and from 1 on screen, while nPos is shown as it is: group 0
    // and nPos 5 read as group 1, window 5.
    const QString g = QString::number(group + 1);
    const QString w = QString::number(nPos);
    const QString id = QString::number(scene.nSceneId);
    switch (fate) {
    case ChosenWindowFate::SceneCalled:
        switch (scene.caller) {
        case SceneCaller::AlarmBox:
            return QCoreApplication::translate("CExampleView", "操作未发送: 屏组%1的窗口%2已被报警设备调用的场景%3取代")
                .arg(g, w, id);
        case SceneCaller::Peer:
            return QCoreApplication::translate("CExampleView", "操作未发送: 屏组%1的窗口%2已被远程控制调用的场景%3取代")
                .arg(g, w, id);
        case SceneCaller::Polling:
            return QCoreApplication::translate("CExampleView", "操作未发送: 屏组%1的窗口%2已被场景轮询调用的场景%3取代")
                .arg(g, w, id);
        case SceneCaller::Key:
            return QCoreApplication::translate("CExampleView", "操作未发送: 屏组%1的窗口%2已被快捷键调用的场景%3取代")
                .arg(g, w, id);
        case SceneCaller::Restore:
            return QCoreApplication::translate("CExampleView", "操作未发送: 屏组%1的窗口%2已被备份恢复后读回的窗口取代")
                .arg(g, w);
        case SceneCaller::ReadBack:
        case SceneCaller::Unknown:
            break;
        }
        // Reached by ReadBack and Unknown, which have no caller to name.
        return QCoreApplication::translate("CExampleView", "操作未发送: 屏组%1的窗口%2已被场景调用取代").arg(g, w);
    case ChosenWindowFate::Gone:
        return QCoreApplication::translate("CExampleView", "操作未发送: 处理器的屏组%1已没有窗口%2").arg(g, w);
    case ChosenWindowFate::Chosen:
    case ChosenWindowFate::ListChanged:
        break;
    }
    // The sentence for Chosen and ListChanged: the window has another input or position.
    return QCoreApplication::translate("CExampleView", "操作未发送: 处理器的屏组%1的窗口%2已换了输入或位置").arg(g, w);
}
