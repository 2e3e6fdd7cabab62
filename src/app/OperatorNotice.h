#pragma once
// What the operator is told when a device did not do what they asked: a screen group that did
// not switch, a matrix that refused a route, a camera no decoder card could show. The daily log
// keeps its own line for each; the notice is the operator's, in the language they read, and
// names the device. The frame shows notices in its status bar; with no frame they go nowhere.

#include <QString>
#include <QStringList>

#include <functional>

enum class DeviceFailure {
    ScreensOn,        // %1 the screen group's number
    ScreensOff,       // %1 the screen group's number
    ScreenInput,      // %1 the screen group's number, %2 the input
    MatrixSwitch,     // %1 the matrix, %2 its input, %3 its output
    CameraNoDecoder,  // %1 the camera's name
    CameraNotTaken,   // %1 the decoder card's slot, %2 the camera's name
};

// The notice in a language (0 Simplified Chinese, 1 Traditional Chinese, others English), with
// the arguments in the order the failure lists them.
QString DeviceFailureText(DeviceFailure failure, int language, const QStringList& args);

// Tells the operator; a worker's notice is handed to the user-interface thread.
void NotifyOperator(const QString& text);
inline void NotifyOperator(DeviceFailure failure, int language, const QStringList& args)
{
    NotifyOperator(DeviceFailureText(failure, language, args));
}

// Where notices go; returns the handler before. An empty handler drops them.
using OperatorNoticeHandler = std::function<void(const QString& text)>;
OperatorNoticeHandler SetOperatorNoticeHandler(OperatorNoticeHandler handler);
