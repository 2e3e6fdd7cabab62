#pragma once
// What the operator is told when a device did not do what they asked: a screen group that did
// not switch, a matrix or the SDI matrix that did not take a route, a camera no decoder card could
// show, a scene the processor did not call, a wall that did not take its background picture, the
// processor's link lost. The daily log keeps its own line for each; the notice is the operator's,
// names the device and reads in the language shown at the time (it follows a change of language).
// A notice goes when the same device next does what it was asked, or after kNoticeShownMs; a lost
// link's stays until the link is back, an unread group's until the group is read, a stored file's
// until it loads or is saved. The frame shows notices in its status bar; with no frame
// they go nowhere.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

enum class DeviceFailure {
    ScreensOn,          // %1 the screen group's number
    ScreensOff,         // %1 the screen group's number
    ScreenInput,        // %1 the screen group's number, %2 the input
    MatrixSwitch,       // %1 the matrix, %2 its input, %3 its output
    MatrixUnreachable,  // %1 the matrix, %2 its input, %3 its output
    CameraNoDecoder,    // %1 the camera's name
    CameraNotTaken,     // %1 the decoder card's slot, %2 the camera's name
    SceneNotCalled,     // %1 the screen group's number, %2 the scene
    // The processor's link lost: one device, whichever road brings it back. With the connection
    // watcher the link's return does; without, only Connect.
    ProcessorLinkLost,           // %1 the processor's name, %2 the time the link was lost
    ProcessorLinkLostAtConnect,  // %1 the processor's name, %2 the time the link was lost
    // The SDI matrix is one device: a success of any of its calls clears its notice.
    SdiSwitch,           // %1 the input, %2 the output
    SdiBlockSwitch,      // %1 the block's first input, %2 its first output, %3 its columns x rows
    SdiOneToAll,         // %1 the input
    SdiOneToOne,         // no argument
    SdiDisconnect,       // %1 the output
    SdiBlockDisconnect,  // %1 the block's first output, %2 its columns x rows
    SdiSceneNotCalled,   // %1 the scene
    BackgroundNotSet,    // %1 the wall's number
    WindowCommand,       // %1 the screen group's number, %2 the window's number, %3 the WindowCommandKind
    SceneNotStored,      // %1 the screen group's number, %2 the scene
    // A device of its own, the group's windows as the view shows them: after a scene call that
    // took, after the link came back or a Refresh. These last while the group is unread, read
    // again by the retry; once it stops they say that Refresh reads the group.
    SceneWallNotRead,       // %1 the screen group's number, %2 the scene
    SceneWallNotReadEnded,  // %1 the screen group's number, %2 the scene
    GroupWallNotRead,       // %1 the screen group's number
    GroupWallNotReadEnded,  // %1 the screen group's number
    // The same once the retry stopped at a read nobody answered: the link is down, and Connect
    // (no connection watcher) or the link's return (the watcher's) reads the group.
    SceneWallNotReadAtConnect,  // %1 the screen group's number, %2 the scene
    SceneWallNotReadAtReturn,   // %1 the screen group's number, %2 the scene
    GroupWallNotReadAtConnect,  // %1 the screen group's number
    GroupWallNotReadAtReturn,   // %1 the screen group's number
    // After Apply in design mode the wall shows the design while a background take puts the
    // processor's newer list beside it: Window Mode shows that list. The group's own device too,
    // so it stands in place of what its unread notice said, and goes with its mark or at Window Mode.
    DesignTakeStands,  // %1 the screen group's number
    // Refresh read nothing: the link to the processor is down. It goes when the link is back.
    RefreshLinkDown,  // %1 the screen group's number
    // A new window of a wall got no number, as the window list of a group, left unread or read
    // for the number, could not be read; that group's next read, or its next window command
    // taken, clears it.
    WindowListUnread,  // %1 the screen group's number, %2 the wall's
    // A new window got no number as no list of the processor has been read yet (no Connect).
    ProcessorNotRead,
    // Refresh read nothing: the link is down and only Connect brings it back (after Disconnect,
    // or with no connection watcher). The same device as RefreshLinkDown.
    RefreshNotConnected,  // %1 the screen group's number
    // A scene call sent nothing: the processor is not connected. The group's scene device.
    SceneNotConnected,  // %1 the screen group's number, %2 the scene
    // A stored file that kept its old content: what the operator changes in it is not saved
    // until it loads again (app/StoreSaveNotice.h). It stands until the file loads or is saved.
    StoreNotSaved,  // %1 the file's path
    // A device of its own beside the file's: a file that loaded but was not written. The edits
    // stay in the program and go with the next save that succeeds; a reload would drop them.
    StoreNotWritten,  // %1 the file's path
    // A device of its own beside the file's: a file that loaded but was not written, whose store
    // put the edit back, so the program and the file hold what they held before it.
    StoreNotWrittenPutBack,  // %1 the file's path
    // A drop on a wall that opened and switched nothing, for the reason a DropOutcome gives: the
    // drops' one device, so the next drop that reaches the wall clears it.
    DropOpenedNothing,  // %1 the DropOutcome's number
    // The alarm boxes' polling stopped, and only the alarm configuration's OK starts it again (a
    // Cancel of it, a disconnect): no box is watched. It stands until that OK or a new start.
    AlarmBoxesNotWatched,  // no argument
    // The alarm service stopped, and only the communication settings' OK starts it again (a
    // disconnect): alarm hosts are not heard. It stands until that OK or a new start.
    AlarmServiceStopped,  // no argument
    // A stored file that could not be read was moved aside whole under a new name, and a new file
    // took its place with what the program holds and shows (app/StoreSaveNotice.h). A device of
    // its own, by the file: the new file's good save does not take it away.
    StoreMovedAside,  // %1 the file's path, %2 the path it was moved to
    // The same file's device as StoreNotSaved: a file the program cannot read, kept as it is, so
    // that every edit of it is refused until the operator moves it aside or mends it.
    StoreDamaged,  // %1 the file's path
};

// What the processor did not do to a window, in a WindowCommand notice's third argument (its
// number: WindowCommandArg).
enum class WindowCommandKind {
    Open,
    Move,
    Resize,
    Layer,
    Maximise,
    FullScreen,
    Restore,
    Close,
    CloseAll,  // the whole screen group; the window's number is not shown
};
inline QString WindowCommandArg(WindowCommandKind kind)
{
    return QString::number(static_cast<int>(kind));
}

// What the device's answer says of the failure, where the library tells it apart.
enum class FailureCause {
    Unknown,   // the call reports only that it failed
    Refused,   // the device or platform answered no
    NoAnswer,  // nothing answered in time, or nothing could be reached
};

// How an open that failed was sent to the processor, which tells what a later read of the
// group's window list has to show for the open to have been carried out after all.
enum class SentWindowForm {
    None,          // nothing was sent, or nothing is known of it: no list shows the open done
    WallPixels,    // processor type 4: the rectangle in wall pixels with the gaps added, listed as sent
    Screens,       // processor type 2: whole screens, listed in pixels of the group's screens
    SourceChange,  // processor types 0 and 5: the source of an output the processor always has
    // A window of an IP decoder card: done only once the card also has its camera's stream,
    // which no window list shows.
    DecoderCard,
};

// What an open sent: the input and the rectangle of its window context.
struct tagSentWindow {
    SentWindowForm form = SentWindowForm::None;
    int nInput = 0;
    int nLeft = 0;  // right and bottom inclusive, in the form's units
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;
    int nScreenWidth = 0;  // Screens: one screen in the pixels the processor lists
    int nScreenHeight = 0;
};

struct tagOperatorNotice {
    DeviceFailure failure = DeviceFailure::ScreensOn;
    QStringList args;  // in the order the failure lists them
    FailureCause cause = FailureCause::Unknown;
    tagSentWindow sent;  // an open's window notice: what the open sent
};

// Whether the notice is one of an unread group's (they go with the group's mark: a read, a
// scene the program holds, a disconnect).
bool IsUnreadGroupNotice(const tagOperatorNotice& notice);

// How long a notice shows when its device does not succeed meanwhile.
constexpr int kNoticeShownMs = 60000;

// The notice in a language (0 Simplified Chinese, 1 Traditional Chinese, others English).
QString DeviceFailureText(const tagOperatorNotice& notice, int language);

// The device a notice is about: a success of the same device (the same failure family and first
// argument) clears it.
QString NoticeDevice(DeviceFailure failure, const QStringList& args);

// Tells the operator; a worker's notice is handed to the user-interface thread.
void NotifyOperator(const tagOperatorNotice& notice);
inline void NotifyOperator(DeviceFailure failure, const QStringList& args, FailureCause cause = FailureCause::Unknown)
{
    NotifyOperator(tagOperatorNotice{failure, args, cause});
}
// The device did what it was asked: its notice, if any, goes. `args` need only the first argument.
void NotifyDeviceSucceeded(DeviceFailure failure, const QStringList& args);
// A scene call on a screen group (from 0), the scene numbered as the operator sees it: a failure
// is told, a success clears the group's notice.
void NotifySceneCall(int group, int sceneId, bool bCalled);
// A scene call on the SDI matrix, likewise: a failure is told, a success clears the matrix's notice.
void NotifySdiSceneCall(int sceneId, bool bCalled);
// A command on a window of a screen group (from 0) that the processor refused or left unanswered;
// the daily log gets its line too. nPos is ignored for CloseAll. An open gives what it sent, which
// the notice keeps for a later read of the group's list to compare with.
void NotifyWindowCommandFailed(WindowCommandKind kind, int group, int nPos, FailureCause cause,
                               const tagSentWindow& sent = {});
// A new window of a wall (from 0) showing `input` that was not opened: the window list of the
// screen group (from 0), which a scene call left to be read or the number needed, could not be
// read, so no window number could be given that the processor does not use. Told, and logged.
void NotifyWindowListUnread(int group, int wall, int input);
// The screen group's (from 0) window list was read: its notice of an unread list goes.
void NotifyWindowListRead(int group);
// A new window of `input` was not opened: the processor has not been read yet.
void NotifyProcessorNotRead(int input);
// A drop on a wall, whatever was dropped, with the processor not connected or not read since its
// last connect: nothing was opened or sent. Told as above, and logged.
void NotifyDropNotConnected();
// What a drop onto a wall came to. Every drop road of the trees and lists ends in one of these,
// and the place that ends the drag tells it (NotifyDropOutcome), so no road ends unheard.
enum class DropOutcome {
    Dropped,      // handed to the wall, whose own handling tells what the processor did not do
    OffTheWall,   // let go where no wall shows (over the list itself, elsewhere): nothing was dropped
    ViewOnly,     // the operator logged in may look at the wall but not change it
    NoInput,      // the processor's input list (none read, or without it) has no such input
    NoCamera,     // the camera list has no such camera
    CameraOnNoCard,  // a window of another kind takes a decoder card showing the camera, and none does
    NeverPlaced,  // the input's card puts no picture on a wall
    NoScreen,     // let go on no screen of the wall
    NoOutput,     // the screen has no output configured
    NotSwitched,  // the processor did not take the switch
    NoWindow,     // a camera let go where no window of the wall shows a card
    OtherProcessorType,  // the processor's type shows no cameras of the camera's platform
    NotByDrop,    // the processor's type opens no window by a drop from this list
    OffTheScreens,   // let go on the wall view beside the wall's screens (its grey margin)
    NoSourceChosen,  // a matrix input let go on a free screen with no processor input chosen in the
                     // source tree, which the window it would open shows
};
inline constexpr DropOutcome kLastDropOutcome = DropOutcome::NoSourceChosen;
// Tells the operator why a drop opened nothing (every outcome but Dropped and OffTheWall), and
// logs it; a drop that reached the wall clears the notice.
void NotifyDropOutcome(DropOutcome outcome);

// A command on a window of a screen group (from 0) that the processor took: the group's window
// notice, if any, goes, whichever window and command it named. Only for a call the processor
// answered yes to; a change the view makes alone clears nothing.
void NotifyWindowCommandTaken(int group);

// A list of the screen group (from 0) was read and the walls showing the group show it: what a
// window command on the group did or did not do shows there, so the group's window notice goes,
// and its notice of an unread list.
void NotifyGroupShown(int group);

// What an operator's scene call came to.
enum class SceneCallOutcome {
    Called,      // the processor called it, whatever the wall then had to rebuild (a window of the
                 // scene it refused is told by that window's own notice)
    NotFitting,  // the stored scene does not fit the wall: the fit check tells the operator itself
    NotStored,   // the program holds no such scene for the group, so nothing was asked
    NotCalled,   // the processor refused the call or did not answer it
    // The processor called it, but the windows it then shows could not be read from it: the read
    // tells the operator itself, and the group is read again later.
    WallNotRead,
    // The processor called it, but newer work (a scene call, a rebuild, a disconnect) came before
    // the wall could show it: what that work shows stands, and nothing is told.
    Overtaken,
    // Never sent: a stop came before the call reached the processor (the Alarm configuration
    // dialog, the communication settings' OK), so the processor was not asked and nothing is told.
    NotSent,
    // Never sent: the processor is not connected, or not read since its connect. No device was
    // asked, and the operator is told to connect.
    NotConnected,
};
// Tells the operator what a scene call on a screen group (from 0) came to: a scene the processor
// did not call, or one the program does not hold, is told; a call that took clears the group's
// notices (a wall not read after an earlier call too); a scene that did not fit was told by the
// fit check, and a wall not read by its read, and they add nothing; an overtaken call, or one
// never sent, adds nothing.
void NotifySceneOutcome(int group, int sceneId, SceneCallOutcome outcome);
// A read of the screen group (from 0) was taken: when the group was last told not to have taken a
// scene and `showsScene` says the read shows that scene's windows (the processor took it after
// all, or another station called it), that notice goes. Any thread.
void NotifyGroupRead(int group, const std::function<bool(int sceneId)>& showsScene);

// Where notices go; returns the handler before. An empty handler drops them. bSucceeded marks the
// success of the notice's device.
using OperatorNoticeHandler = std::function<void(const tagOperatorNotice& notice, bool bSucceeded)>;
OperatorNoticeHandler SetOperatorNoticeHandler(OperatorNoticeHandler handler);

// The notices standing: at most one per device, the newest replacing its device's older one.
class COperatorNotices {
public:
    // Takes the notice; the serial that expires it, 0 for a lost link, which lasts.
    quint64 Tell(const tagOperatorNotice& notice);
    // The notice of that device goes; true when there was one.
    bool Clear(const QString& device);
    // The notices a later read of the device proves wrong go (it shows done what they say was
    // not); true when one went.
    bool ClearIf(const std::function<bool(const tagOperatorNotice& notice)>& proven);
    // The notice told with that serial goes, unless a newer one replaced it; true when it went.
    bool Expire(quint64 serial);
    bool Has(const QString& device) const;
    // The notice standing for the device; null when there is none (or after a change of the notices).
    const tagOperatorNotice* Find(const QString& device) const;
    bool IsEmpty() const { return m_entries.empty(); }
    // Each notice whole, a lost link first, then the newest first.
    QStringList Lines(int language) const;
    // The line shown: the lines one after the other.
    QString Text(int language) const;
    // The parts of the lines that may be shortened where the line is shown too narrow: the paths
    // of the stored files the notices name, so that what the notice says reads whole.
    QStringList ShortenableParts() const;

private:
    struct tagEntry {
        QString device;
        tagOperatorNotice notice;
        quint64 serial = 0;
    };
    std::vector<tagEntry> m_entries;  // oldest first
    quint64 m_nLastSerial = 0;
};
