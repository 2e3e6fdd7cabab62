#pragma once
// The wall view: the panels of the current controller with their windows, where the operator
// opens, moves and closes windows and calls scenes.
//
// A scrolling canvas: view coordinates are viewport coordinates plus the scroll position. The
// layout and zoom arithmetic lives in CWallLayout; the widget forwards its size, wheel and
// scroll-bar events to it. Only dragging a scroll-bar thumb scrolls (arrows, trough and keys do
// not): the wheel zooms. The view reads the program's state through an IWallViewContext. User-
// interface thread only.

#include "app/DeviceRecords.h"
#include "app/OperatorNotice.h"
#include "app/Rect.h"
#include "cameras/CameraSceneLoopDlg.h"
#include "cameras/CameraSchemeLoopDlg.h"
#include "cameras/OutsideCameraGroups.h"
#include "wall/view/BodyCover.h"
#include "wall/view/DropRequest.h"
#include "wall/view/OutputChannelModel.h"
#include "wall/view/WallBitmaps.h"
#include "wall/view/WallCursor.h"
#include "wall/view/WallLabels.h"
#include "wall/view/WallLayout.h"
#include "wall/view/WallPaintContext.h"
#include "wall/view/WallPanels.h"
#include "wall/view/WallViewContext.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRegion>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <set>
#include <string>
#include <vector>

class CCommandRouter;
class IWallFrame;
class CWorkerThread;
class IOutputChannelContext;
class IWallCommandContext;
class IWallLabelContext;
class IWindowDevice;
class IScreenCommandContext;
class IWallMenuContext;
class IWindowListContext;
class IWindowMenuContext;
class QContextMenuEvent;
class QMenu;
class ISceneCallContext;
struct tagGroupReadBack;
struct tagUnreadGroup;
struct tagWallStamp;
struct tagSceneGroup;
struct tagSceneWindow;
enum class WindowCommandKind;
enum class FailureCause;
enum class ChosenWindowFate;
struct tagWINDOWITEM;
class QMouseEvent;
class QPainter;
class QRegion;
class QScrollBar;
struct tagPlatformCamera;
struct tgaViewCamera;

// Where the right button last went down on the wall view: client point plus scroll position.
extern CPoint g_ptRButtonDown;

// The contexts a view falls back on where none is set, or one is set back to null. The main
// frame's view gets the program's (CFrameWallView); a view made otherwise is given those it uses.
struct tagWallViewDefaults {
    std::shared_ptr<IWallPaintContext> paint;
    std::shared_ptr<IWallLabelContext> labels;
    std::shared_ptr<IOutputChannelContext> channels;
    std::shared_ptr<IWallCommandContext> commands;
    std::shared_ptr<IWallMenuContext> menus;
    std::shared_ptr<IWindowMenuContext> windowMenus;
    std::shared_ptr<IScreenCommandContext> screenCommands;
    // The frame the scene calls, restore points and window placement go to when no frame is
    // named.
    std::shared_ptr<IWallFrame> frame;
};

class CExampleView : public QAbstractScrollArea, public IWallLayoutHost {
    Q_OBJECT
    // Before the members that hold on to the context.
    std::shared_ptr<IWallViewContext> m_ownContext;
    IWallViewContext* m_context = nullptr;

public:
    // The view reads the program's state through `context`, or through `own` (which it keeps)
    // when context is null; one of them must be given.
    CExampleView(QWidget* parent, IWallViewContext* context, std::shared_ptr<IWallViewContext> own = nullptr);
    ~CExampleView() override;

    // The contexts the view falls back on (see tagWallViewDefaults).
    void SetDefaultContexts(tagWallViewDefaults defaults);
    IWallFrame* DefaultFrame() const { return m_defaults.frame.get(); }
    // The wall chosen, the group it shows or the scene last called on that group changed since
    // last told: the frame is told (IWallFrame::ShownGroupChanged), once the handler has returned.
    void TellShownGroupIfChanged();

    IWallViewContext& Context() const { return *m_context; }

    // ---- Operations of the main frame ----

    // The first layout, once the view is in place: every panel laid out (the current one last),
    // the current one centred, the output channels, then painting enabled, the matrix preview
    // read and the two camera dialogs created hidden.
    void OnInitialUpdate();
    // Makes a panel current and lays it out (processors that open windows only). Without force
    // the current panel is left alone.
    void SelectPanel(int panel, int force);
    // Makes a panel current (panel 0 for processor type 5) with centred scroll ratios and the
    // scroll size of the panel's wall plus a margin.
    void SetPanelDefaultZoom(int panel);
    // Lays the panel out again (or the output channels of types 1 and 3) and repaints.
    void RefreshPanel(int panel);
    void CenterGroupInView(int panel);
    void BuildGroupGeometry(int panel, int flag);
    // Operator areas of panel 0 from the main frame's list, on the screen grid's lines.
    void LoadUserAreas();
    void ResetUserAreaCache() { bUserAreaValid = 0; }
    void ResetMouseState();

    // The view cell of the screen the logged-in operator may use that holds the fewest windows
    // fitted to exactly one screen. False (rect untouched) when the operator has no rights
    // entry, no screen of the panel, or the chosen screen has no cell.
    int FindEmptiestUserScreen(CRect& rect, int panel) const;
    // The same over every screen of the panel.
    int FindEmptiestScreen(CRect& rect, int panel) const;
    // The first screen cell whose centre lies on the panel's wall; false when none does.
    int FindCellInRect(CRect& rect, int panel) const;

    // An input thumbnail released over the view: the channel and the release point in view
    // coordinates. A channel of the input list dropped on the current panel's wall goes to
    // DropSourceOnWall as the whole picture. Returns 1.
    int OnSourceDropMessage(int channel, const CPoint& ptView);
    // The mouse cursor in view coordinates.
    CPoint CursorViewPoint() const;
    // A point of the screen in view coordinates, and whether it lies on the viewport where no
    // other window (the program's or another program's) covers it.
    CPoint ViewPointFromGlobal(const QPoint& global) const;
    bool IsOnViewport(const QPoint& global) const;
    // A source dropped on the current panel at a point in view coordinates (src/wall/commands):
    // on the top-most window under the point the window takes the input (1 when it did); on an
    // empty screen of processor types 2 and 4 a window covering the screen is opened (0). Only
    // where the operator may act; nothing is sent for a point off the screens.
    virtual int DropSourceOnWall(tagDropRequest request, const CPoint& ptView);
    // The same at the mouse cursor.
    int DropSourceOnWallAtCursor(tagDropRequest request) { return DropSourceOnWall(request, CursorViewPoint()); }
    // The first selected window of the current panel takes the input (processor types 2 and 4,
    // operator rights permitting). Returns 0.
    virtual int ChangeWindowSource(tagDropRequest request);
    // The current panel's windows, by ascending number, take consecutive inputs of source list
    // 0 from `firstInput` on, wrapping round; windows the operator may not act on are skipped.
    // Returns 0.
    int SwitchGroupWindowsToInput(int firstInput);
    // After a decoder-card window took `input`: the cameras the active platform records for the
    // input's pictures go into the windows' cells. afterDrop chooses the kinds acted on.
    void ReapplyCardCameras(const tagWallWindow& window, int input, int afterDrop);
    // Records the camera of a picture of a decoder card input in the cells of the panel's
    // decoder windows (kinds 11 and 14) showing that input; set 0 clears the cell in every window
    // showing the input, whatever its kind.
    void SetDecoderCellCamera(int panel, int input, int picture, int set, int cameraId);

    // One zoom level per 120 of wheel angle. Returns 1.
    int OnMouseWheel(int delta);

    // ---- Windows the main frame hands over ----

    // Places a window item on the wall (src/wall/commands). With bDrawn and bUnitSize 0 (the
    // main frame rebuilding the wall from the windows the processor reports) the item only joins
    // its panel's list, on top, replacing a window of the same number there; nothing is sent to
    // the processor, and items of a group outside 0..3 are not placed. Otherwise the window is
    // numbered, coloured, added on top as the only selected window of the current panel and
    // opened on the processor by the rules of the processor type: bDrawn (drawn or dropped by
    // the operator) refuses windows under 30 x 20 view pixels; bUnitSize makes it one screen;
    // nCutMode is the cut mode chosen with the source (simulated matrix only). The open's result
    // comes back: a window the processor did not open is not kept (FALSE), but for an output of
    // types 0 or 5 that the processor refused and whose input it read back, which stays (TRUE);
    // other types FALSE.
    int SendWindowToDevice(tagWallWindow item, int bDrawn, int bUnitSize, int nCutMode, int nReserved);
    // A drawn or dropped window under 30 x 20 view pixels, which the processors of types 0, 2, 4
    // and 5 are not sent.
    static bool IsDrawnTooSmall(const CRect& rc);
    // Processor types 0, 4, 5: adds the item (from a list: to its own panel, only shown) and
    // opens it. 0 when the processor did not open it: the window has left the view again (see
    // DropRefusedWindow). Types 0 and 5 keep a refused cell (see KeepRefusedCell) and give 1.
    int AddAndOpenWindow(tagWallWindow item, int bFromList, int bUnitSize, int nReserved);
    // An output of processor type 0 or 5 whose new input the processor did not take, for
    // `cause`: told. After a refusal the cell stays, showing the input the processor reads back
    // for it (true); after no answer, or when that read fails, it leaves the view again as a
    // window that did not open (see DropRefusedWindow).
    bool KeepRefusedCell(int panel, int nPos, FailureCause cause);
    // Opens the current panel's window of that number on the processor: the device result, 0
    // when nothing was opened or the window's context is incomplete (nothing is then sent).
    int OpenWindowOnDevice(int nPos, int* pReserved);
    // The same, with how the last call failed in `cause` (Unknown when no call was made) and, when
    // `sent` is given, what the calls sent (untouched when none was made).
    int OpenNewWindowOnDevice(int nPos, FailureCause& cause, tagSentWindow* sent = nullptr);
    // The same for that entry of the current panel's list (0 for any other).
    int OpenNewWindowOnDevice(tagWallWindow& entry, FailureCause& cause, tagSentWindow* sent = nullptr);
    // Processor type 2: the window snapped to whole screens and opened; a window the processor
    // did not open leaves the view again (0). frame is not read.
    int AddAndOpenSimMatrixWindow(tagWallWindow item, int bFromList, int bUnitSize, int nCutMode, int nReserved,
                                  IWallFrame* frame);
    // The lowest free window number of the panel (kind 5: 10000, 10002, ...), besides those
    // `taken` names. -1 when the panel's 256 numbers are all taken.
    int AllocWindowNumber(int kind, int panel, std::set<int> taken = {}) const;
    // The number a new window of the panel takes: AllocWindowNumber's, once the panel's windows
    // are known (-1 when they are all taken). A panel a scene call left to be read from the
    // processor (its read under way or failed) is read here first, so that no number the processor
    // uses is handed out; kWindowListUnread (logged) when that read fails too. While the view
    // waits to take what the processor has on the panel's group (the operator's work holds a list
    // of it, or a scene call reached it since that work began), the number is one the processor's
    // list, read first, leaves free too. On the simulated matrix, a panel that shows another group
    // gives a number of that group (NumberNoGroupHolds).
    static constexpr int kWindowListUnread = -2;
    int NewWindowNumber(int kind, int panel);
    // The processor's groups (bit g for group g) its connect and its reads since found: the frame
    // hands them over, and a group whose list the view takes is one of them. A new window on a
    // simulated matrix of more than one group takes a number that none of them holds; with none
    // known the processor has not been read and no window opens there.
    void SetGroupsTheProcessorHas(unsigned groups)
    {
        m_nGroupsTheProcessorHas = groups;
        // A new link, or none: no group's list is known to be the processor's any more.
        if (!groups)
            m_wall.ForgetGroupsRead();
    }
    // A window the processor shows, placed on its wall (item.nGroup), into the group's list
    // whichever walls show the group: only the view learns of it.
    void AddToGroupList(tagWallWindow item, ScreenGroup group);
    unsigned GroupsTheProcessorHas() const { return m_nGroupsTheProcessorHas; }
    // A new window of the panel showing `input` got no number as its window list could not be
    // read: the operator is told, naming the group left unread, and the log says so.
    void TellWindowListUnread(int panel, int input);
    // Body colour of the index-th window of a panel: computed, or drawn at random from the
    // view's random source when every channel is at or below 70 (RGB) or 50 (COLORREF).
    void MakeWindowColorRGB(int index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
    std::uint32_t MakeWindowColor(int index);
    // The random source of the window colours (std::rand unless a test sets one).
    void SetColorRandom(std::function<int()> random) { m_random = std::move(random); }
    // The send and drop operations' context: the program's unless one is given (tests); the
    // context must outlive the view. Null goes back to the default.
    void SetCommandContext(IWallCommandContext* context);
    IWallCommandContext& CommandContext();
    // Sets the camera streams of an IP decoder card window (kinds 11 and 14) again from the
    // camera map; frame may be null.
    void RestoreIpCardStreams(const tagWallWindow* item, IWallFrame* frame);
    // ---- Windows drawn from the monitor tree and the local camera tree ----
    // Switches the matrix input to a matrix output wired to the processor and gives the processor
    // input (and sub-input) that then shows it. When every wired output already feeds a window the
    // operator is asked first. 0 when the operator refuses or no wired output could be switched;
    // then nothing was switched.
    int RouteSourceThroughMatrix(int matrixId, int matrixInput, int* matrixOutput, int* controllerInput,
                                 int* subInput);
    // The pictures of decoder cards that the panel's windows of kind 14 show, with the cameras'
    // URLs.
    std::vector<tagDecoderChannelRef> CollectDecoderWindows(int panel);
    // Records the local platform's camera in the first selected window of kind 11 and in every
    // kind-11 window of the same input; 0 when there is none or the camera is unknown.
    int AssignCameraToSelectedDecoderWindow(int group, int cameraId);
    // ---- Cameras onto IP decoder cards (src/wall/commands/ExampleViewDecoderCameras.cpp) ----
    // A double-click in a camera tree acts on the first selected window of the current panel
    // (picture 0), a drop on the window under m_ptDrop (the cursor for
    // DropIpCameraOnDecoderCard). Each acts only on a window the operator may act on.

    // Where the last drop was: the cursor in view coordinates, stored by CaptureDropPoint.
    CPoint m_ptDrop;
    void CaptureDropPoint();
    // An outside platform's camera onto picture 0 of the decoder card the target window shows;
    // a window on another input is first moved to the decoder input the camera index maps the
    // camera to, and takes that input when the processor accepted the move (a refusal is
    // logged; the line still goes to the mapped card). The stream line follows the outside
    // platform's kind. Always 0.
    int DropIpCameraOnDecoderCard(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera,
                                  int useSelection);
    // Upper-platform mode: a window on another input moves to the decoder input the channel map
    // gives the camera and every mapped picture of it is set (the picture count); on a decoder
    // window the picture under the point takes the camera (1). -1 on failure (told) or with no
    // target.
    int SwitchDecoderCardToCamera(int cameraId, int useSelection);
    // Records the camera in the target's picture, in that picture of every plain decoder window
    // (kind 11) of the input on all four panels and in the channel map.
    void BindCameraToDecoderWindow(int groupId, int cameraId, int useSelection);
    // The picture of the input whose region equals the cut (x, width, y, height): 1 and its index;
    // else 0, `picture` untouched.
    int FindCameraCellOfRect(int input, int x, int width, int y, int height, int* picture) const;
    // The context (rectangle: its span) and kind of the first selected window of the current
    // panel; 0 when none is selected.
    int GetSelectedWindowContext(tagWINCONTEXT* out, int* kind);
    // After the wall was read back from the processor: every decoder window (kinds 11 and 14) of
    // the panel (-1 the current one) takes into its cells the cameras the active platform records
    // for its input's pictures, then the view repaints. Returns 1.
    int RestoreDecoderCameras(int panel = -1);

    // ---- Platform cameras dropped on the wall (src/wall/commands/ExampleViewPlatformCameras.cpp) ----
    // MingSoft, local-platform and MEbell cameras from their trees. Like the upper platform's,
    // each acts only where the operator may act (a window, or the point of an empty screen).

    // The context (rectangle: its span) and kind of the first window of the current panel under
    // the cursor, or under a view point; 0 when none.
    int GetWindowUnderCursor(tagWINCONTEXT* out, int* kind);
    int GetWindowAtPoint(const CPoint& pt, tagWINCONTEXT* out, int* kind);
    // The whole caption of the topmost window whose caption bar lies under a view point, when the
    // bar shows it shortened (the view's tool tip there); empty elsewhere.
    QString ShortenedCaptionAt(const CPoint& point) const;
    // The selected decoder window a double-clicked camera goes to: its context (input: the
    // decoder card), kind (11 or 14) and the picture its cut shows (0 when none); processor type 5
    // looks on panel 0 through the mix-matrix outputs. 0 when there is none.
    int GetMixMatrixDropTarget(tagWINCONTEXT* out, int* kind, int* picture);
    // The camera onto the picture of the decoder window at m_ptDrop (useSelection 0) or of the
    // selected one: sent to the card and recorded in the window, in the decoder windows of the
    // card (MingSoft: the current panel; local: every panel) and in the channel map. On a window
    // whose input is no decoder card only the mapping is looked up: the mapped input's picture
    // count, or -1 (told) when no card shows the camera; nothing is sent. Else 0. A MingSoft line
    // the card refuses tries the next window; a refused local send ends at once. The Mix form
    // finds the card through the mix-matrix outputs and leaves the window's own input 0.
    int DropMingSoftCamera(int groupId, const QString& cameraText, const tagPlatformCamera& camera, int useSelection);
    int DropLocalPlatformCamera(int kind, const tagCameraInfo& camera, int useSelection);
    int DropLocalPlatformCameraMix(int kind, const tagCameraInfo& camera, int useSelection);
    // The window of that number on the context's panel takes the context's input and the kind;
    // 1 when found.
    int SetWindowDecoderInput(tagWINCONTEXT context, int kind);
    // A local camera dropped where no window is (a point of the screen): a decoder window opened
    // on the screen cell under it, on the card channel already showing the camera, else a free
    // one (asking before taking a used one). The card is given the camera only once the processor
    // has opened the window: after a refused or unanswered open nothing goes to the card and
    // nothing is recorded, so no card switches with no window showing it. Returns 0.
    int OpenLocalCameraOnScreen(int cameraId, const CPoint& ptScreen);
    // After the MingSoft tree sent the camera to the selected decoder window's picture 0: the
    // camera recorded there, in the plain decoder windows of the input and in the channel map.
    void BindMingSoftCameraToSelectedWindow(int groupId, int cameraId);
    // A MEbell camera onto the decoder window's picture (the selected window's 0, else the one
    // under the cursor); the window's decoder channels on the current panel's wall are released
    // first. A card without a valid address is told (text 1004) when the window shows a decoder
    // card. 1 when opened, else 0.
    int DropMebellCamera(tgaViewCamera camera, int useSelection);
    // After a MEbell drop: the camera key recorded in the registry's map and in the picture of
    // the plain decoder windows of the input on the current panel. Returns 1.
    int BindMebellCameraToWindow(tgaViewCamera camera, int useSelection);

    // The road of IP decoder card windows: the item joins its panel (numbered when it has none),
    // its wall rectangle is worked out (one screen with bUnitSize) and the processor opens it (a
    // refused open falls back to a move of the same context); the device gets the caller's
    // rcWall. Processor types 0, 2, 4, 5; the open itself only for 2 and 4. 0 for other types,
    // and when the processor did not open it: the window has then left the view again, unless the
    // processor lists a window of its own under that number, which the view then shows instead.
    int SendDecoderWindowToDevice(tagWallWindow item, int bUnitSize);
    int AddAndOpenDecoderWindow(tagWallWindow item, int bUnitSize);
    // The open alone; how its last call failed goes to `cause` (Unknown when none was made).
    int OpenDecoderWindowOnDevice(tagWallWindow item, FailureCause* cause = nullptr);

    // Lays the group out again and makes the scroll size its wall's width and height plus 100,
    // keeping a positive last scroll position (-1: groups 3 down to 0, so group 0's is left).
    void ScrollToGroup(int group);

    // ---- Matrix inputs of the monitor tree (src/wall/commands/ExampleViewMatrixDrop.cpp) ----
    // Points are screen points; everything acts on the current panel. Nothing is switched or
    // sent where the operator may not act: on a window the operator's rights on that window, on
    // a free screen the rights at the point; an operator who may act nowhere (Users) switches no
    // monitor either.

    // The first selected window of the panel: its input, sub-input (1 for a four-picture window,
    // kind 9, else 0) and number. 0 when none is selected.
    int GetSelectedWindowSource(int panel, int* input, int* subInput, int* window) const;
    // The top-most numbered window of the panel under the point: its input, number and sub-input
    // (kind 9: its cut mode, or with none the quarter 1..4 holding the point; else 0). 0 when
    // no window lies there, or the point is not on the visible viewport.
    int GetWindowSourceAtPoint(const QPoint& global, int panel, int* input, int* subInput, int* window) const;
    // The matrix input into the window: when the window's processor input is wired to an output
    // of the matrix only that output is switched; otherwise a wired output is chosen (asking
    // before one other windows show is taken) and switched, and the window is moved to the
    // processor input behind it with the cut of the sub-input's mode. Returns 1; 0 when the
    // operator may not act on the window (nothing switched).
    int DropMatrixInput(tagMatrixDropRequest request);
    // A drop on a monitor of the panel's banks (the first bank, then the second): a monitor of
    // the matrix shows the input from then on, becomes the bank's only highlighted one and is
    // stored; its matrix output goes to *output (the caller switches it). 0 when no monitor of
    // the matrix is there, one of another matrix is, or the point is not on the visible viewport.
    int DropMatrixInputOnMonitor(const QPoint& global, int input, int matrix, int* output);
    // A double-click: the highlighted monitor of the matrix (first bank, then second) takes the
    // input as above, the highlights staying. 0 when none does or one of another matrix is
    // highlighted.
    int SwitchHighlightedMonitor(int input, int matrix, int* output);
    // A drop on a free screen of the panel's wall, with an input selected in the source tree and
    // a matrix input in the monitor tree: the selected matrix input is switched to a wired output
    // and a window covering the screen opens on the processor input behind it (processor type 5
    // only switches). What the drop came to: Dropped once it reached the matrix (which tells what
    // it did not do), else why nothing was opened; nothing off the visible viewport (OffTheWall).
    DropOutcome OpenMatrixInputOnScreen(int input, int matrix, const QPoint& global);

    // ---- Scene, remote and alarm opens (src/wall/commands/ExampleViewRemoteOpen.cpp) ----
    //
    // A ready-made item joins its panel's list as the top-most and only selected window, numbered
    // when it has no number. With bFromScene a scene call has already set the processor: only the
    // view follows, and the result is 1. Otherwise (a remote or alarm open) the window is opened
    // on the processor with the cut and place of the alarm-window record keyed by nSpare1; 0
    // when there is none (the window stays in the view, view-only) or the processor refused or
    // did not answer (told; the window leaves the view, see DropRefusedWindow). By processor type: 0 and 4 on the item's group with its wall rectangle, 2 on the
    // group's whole screens, 5 always on panel 0's list and never opened remotely; other types,
    // and a group outside 0..3, add nothing (0). frame is not read; the frame's lists are the
    // caller's. User-interface thread only: called elsewhere nothing changes and 0 comes back.
    int OpenWindowFromRemote(tagWallWindow item, int bFromScene, IWallFrame* pFrame);
    int AddRemoteWindow(tagWallWindow item, int bFromScene, IWallFrame* pFrame);
    int AddRemoteMixWindow(tagWallWindow item, int bFromScene, IWallFrame* pFrame);
    int AddRemoteSimMatrixWindow(tagWallWindow item, int bFromScene, IWallFrame* pFrame);
    // Opens the window (of the panel lists) by its alarm-window record on the processor: the
    // device result, 0 without a call when no record of processor type 2 or 4 has its key.
    // Type 4 takes the record's cut into rcSourceCut and saves the device block.
    int OpenAlarmBoundWindow(tagWallWindow* window, IWallFrame* pFrame);

    // The three steps of a remote open, split where the processor is called so that the call
    // can be made on another thread: Begin adds the window (user-interface thread), Send makes
    // the processor call (any thread), Finish labels the window by the answer (user-interface
    // thread) and gives OpenWindowFromRemote's result.
    struct tagRemoteOpen {
        int bAdded = 0;      // the window joined a list
        int nList = 0;       // the list it joined
        int nPos = -1;
        int bFromScene = 0;
        int nType = 0;       // the processor type
        int bSend = 0;       // context is to be opened on the processor
        tagWINCONTEXT context;
    };
    tagRemoteOpen BeginRemoteOpen(tagWallWindow item, int bFromScene);
    // Send also gives how a failed call failed, asked on its own thread; Finish is handed it.
    static int SendRemoteOpen(const tagRemoteOpen& open, IWindowDevice& device, FailureCause* cause);
    int FinishRemoteOpen(const tagRemoteOpen& open, int deviceResult, FailureCause cause);
    // True on the thread the view lives on; elsewhere the call is logged under `what`.
    bool RequireUiThread(const char* what) const;

    // ---- Remote and alarm operations (src/wall/commands/ExampleViewRemote.cpp) ----
    //
    // The alarm and remote-control service calls these on its worker threads (any thread will
    // do). What reads or changes the wall runs on the user-interface thread, reached through the
    // frame's RunOnUi (without a frame, through the view's own queue); the processor calls are
    // made on the calling thread, between. When the frame (or the view) stops meanwhile, or the
    // link changed since the operation began (a disconnect or a connect, CWallChanges), the
    // operation ends with its failure code and does no more. Each outcome also reaches the view
    // (which repaints) and the frame as remoteOperationDone, queued.

    enum RemoteOperation { kRemoteCameraOpen = 1, kRemoteClose, kRemoteAlarmOpen, kRemoteSceneCall };
    // A decoder-card window (kind 11) for a camera on screen `screen` (from 0, row by row) of the
    // panel, at the placement code's place (1 the centred quarter, 2..5 the quarters from top left
    // to bottom right, else the whole screen), opened by the alarm-window record keyed by the
    // input. 0 when the processor opened it and the text is the code of a MEbell camera of the
    // registry; 1 for a panel outside 0..3 or a screen outside the grid (nothing changes); 4
    // otherwise: an input below 1 or a processor type other than 4 (nothing changes), nothing
    // opened on the processor, no decoder-card input, an unknown camera.
    int OpenCameraOnScreen(int panel, int screen, int input, int placement, IWallFrame* frame,
                           const QString& cameraText);
    // Processor type 4: every window whose number the registry lists is closed, in every panel,
    // on the processor and in the view, and the list is emptied. 0 when a window was closed, 1
    // when none, 2 when the first source list holds no decoder-card input; 0 for other types.
    int CloseRegisteredWindows(IWallFrame* frame);
    // The window bound to the alarm channel (the first alarm-window record of the processor
    // type's list with that key; types 2, 4 and 5) joins its panel and is opened on the
    // processor. A record naming a panel outside 0..3 or an input below 1 is skipped. 1 when the
    // processor opened it, else 0.
    int OpenAlarmLinkedWindows(int alarmChannel, IWallFrame* frame);
    // With a frame and processor type 2, 4 or 5: the scene (index sceneId - 1) is called on the
    // processor, on the panel when it keeps group scenes, and logged; a refusal returns 0 with
    // nothing changed. Then the matrices' scene sceneId, and the view rebuilt from the stored
    // scene (type 4: the panel, or every panel without group scenes, with the frame's lists;
    // types 2 and 5: the current panel's windows on panel 0; type 0: panel 0). Type 4: a panel
    // (the called one, or an enabled one) the store holds nothing of the scene for shows the
    // windows the processor lists after the call, read on the calling thread; types 2 and 5:
    // without the current panel's stored scene, panel 0 shows the windows the called group
    // lists, in whole screens. 1; 0 also for a panel outside 0..3, an id outside 1..320, or a
    // window the view would not take.
    // Each hand-over does nothing once the link changed (a disconnect or a connect) since the
    // call began. When a newer scene call or a rebuild of its groups came while the processor was
    // called, nothing is rebuilt from the store: the groups the call reaches are read back from
    // the processor instead, which alone knows which came last; the matrices still take the
    // call's matrix scene, unless a scene call the processor took after this one came (its own
    // matrix call stands). A list read back is left out when
    // newer work came while it was read, and the group stays unread for the retry
    // (CUnreadRetry). A list the processor does not give is told ("took the scene, its windows
    // could not be read"), and the group stays unread for the retry. `outcome`, when given, says
    // what the call came to: Called, NotCalled, WallNotRead (told here), Overtaken (another
    // link shows, or a newer scene call: nothing to tell, no button lit) or NotSent (a stop came
    // before the call reached the processor: nothing to tell).
    int CallSceneOnDevice(IWallFrame* frame, int panel, int sceneId, SceneCallOutcome* outcome = nullptr);
    // The groups of a scene call nobody answered (the processor may have taken it): unread from
    // now, so that no window number is handed out, then told and read again by the retry. Any
    // thread; nothing is told once the link is no longer `link`.
    void LeaveUnansweredSceneUnread(std::vector<tagUnreadGroup> groups, int sceneId, quint64 link);
    // What a list read back came to when the door took it (TakeGroupReadBack, below).
    enum class ReadBackTaken { Taken, Overtaken, NotRead };
    // The retry stopped reading these groups: each still unread is told that Refresh reads it.
    void TellUnreadGroupsStopped(const std::vector<tagUnreadGroup>& groups, bool bNoAnswer);
    // The link is down: each group whose retry ended is told that the link's return reads it
    // (Connect, or the watcher's reconnect while the watcher runs).
    void TellUnreadGroupsLinkDown();
    // The notice of an unread group as the view shows it: beside an applied design a list taken
    // since stands, and the notice says that in place of what is unread.
    void TellUnreadGroupAsShown(const tagUnreadGroup& unread);
    // ---- The door (src/wall/commands/ExampleViewHeldReads.cpp) ----
    // Every result taken into the view from the background passes one of these entries, which
    // know whether the operator holds the panel (HoldForOperator); nothing else rebuilds a panel
    // from a background result.
    //
    // A list read in the background (the retry's, the watcher's at the link's return), taken by
    // TakeGroupReadBack; bUnreadOnly: only while its group is still unread then. While the operator
    // works on its panel (HoldForOperator) it is held instead, the newest of each group kept, and
    // taken once that work has ended; one that a command of that work made stale is read again
    // then. User-interface thread.
    void TakeBackgroundRead(IWallFrame* frame, tagGroupReadBack read, bool bUnreadOnly);
    // A background result that remakes the panel otherwise (a group's grid and resolution the
    // watcher read, the mixed matrix's outputs read again): run now, or, while the operator works
    // on the panel, once that work has ended, in the order they came. User-interface thread.
    void TakeBackgroundRebuild(int panel, std::function<void()> rebuild);
    // A list the operator's own command read (Refresh, the connect's reads of its groups), taken
    // now by TakeGroupReadBack. User-interface thread.
    void TakeOperatorsRead(IWallFrame* frame, tagGroupReadBack read);
    // Whether a list of the panel's groups waits for the operator's work to end.
    bool HoldsReadOf(int panel) const;
    // A scene call's take of the alarm, remote or polling road, through the same door as the
    // background reads. TakeSceneReadBack: a list the call left to read, taken now (what that came
    // to) or, while the operator works on its panel, held as TakeBackgroundRead holds (nullopt).
    // TakeSceneRebuild: `take` (a rebuild from the stored scene) runs now, or once the operator's
    // work on `panels` has ended, and then only while nothing newer replaced their groups since
    // `stamp`; where the operator's commands went to the processor meanwhile the groups of
    // `reread` are read from it instead. SceneTakeHeld: whether the operator works on any of the panels.
    // User-interface thread.
    std::optional<ReadBackTaken> TakeSceneReadBack(IWallFrame* frame, tagGroupReadBack read, QList<int>& windows);
    void TakeSceneRebuild(std::vector<int> panels, tagWallStamp stamp, std::vector<tagUnreadGroup> reread,
                          std::function<void()> take);
    bool SceneTakeHeld(const std::vector<int>& panels) const;
    // The operator begins work on the current panel (on types 2 and 5 on the one panel that shows
    // every group): until the last copy of what comes back is let go, lists read in the background
    // wait for it (TakeBackgroundRead) and the retry reads nothing of it.
    std::shared_ptr<void> HoldForOperator();
    // Whether a command of the operator's work on the panel may go to window nPos: only while it
    // is still the window the operator chose (COperatorWorks). When a scene call reached its group
    // since the work began, or the processor's list held for the work's end gives its number
    // another input or place or lacks it, nothing is sent: the operator is told which window
    // changed and why, and once the work ends the view shows the processor's list. True outside
    // any work and in design mode. User-interface thread.
    bool CommandReachesChosenWindow(int panel, int nPos);
    // A worker waiting on the view's own queue gives up (the view is going).
    void StopRemoteCalls();

signals:
    // The outcome of a remote or alarm operation: its code and the numbers of the windows it
    // added or closed.
    void remoteOperationDone(int operation, int code, QList<int> windows);

public:

    // ---- Mixed-matrix signals (processor type 5, panel 0; src/wall/editing) ----
    // After the processor switched signal `signal` (a mix id) to an output: with useSelection the
    // first selected window takes it, else the window under the screen point (x, y), and no
    // window stays selected; every other window showing the same physical output takes it too,
    // with the kind of the card behind the signal, and the cameras of a decoder-card input fill
    // the window's pictures. controller, text and screen are carried, not read: the stores
    // answer for the current controller.
    virtual void ShowMixSignalAtPoint(int controller, int signal, const QString& text, int screen, int useSelection,
                                      int x, int y);
    // The window numbered nPos on panel 0 takes the signal, the input behind it as its source and,
    // in picture 0, the camera of that input's decoder card (-1 when the input is no decoder card
    // or shows no camera). Nothing without such a window.
    void ShowMixSignalOnWindow(int controller, int signal, const QString& text, int nPos);
    // The cameras the local platform records for the pictures of decoder card `input` into the
    // pictures of the current panel's decoder windows numbered nPos; nothing unless `window` is a
    // decoder window (kind 11 or 14).
    void LoadDecoderCellsOfWindow(const tagWallWindow& window, int nPos, int input);
    // Picture `picture` of every decoder window of the panel numbered nPos shows the camera.
    void SetDecoderCellCameraOfWindow(int panel, int nPos, int picture, int cameraId);
    // The main frame's answer for the input behind a mixed-matrix signal (processor type 5 only,
    // else 0): 2 with its source record, 3 when it is a decoder card showing a camera in picture
    // 0 (the camera filled in), 0 when the signal or its input is unknown.
    int GetMixOutputCard(int signal, tagSourceRecord* record, tagCameraInfo* camera);

    // ---- Window commands on the device (user-interface thread) ----
    // Upper-platform login enabled: the network SDK; else the processor library, on panels in
    // window mode (0) only. Windows are passed by their position in a panel's list; a position
    // outside the list sends nothing.

    // Closes window `index` of the current panel. 0 when the platform or the processor refused or
    // did not answer (told to the operator, nothing changed); else 1. The item stays in the list:
    // the caller removes it.
    int CloseWindowOnDevice(int index);
    // Raises the window to the top of its group, or lowers it below every other. 0 when the
    // platform or the processor refused (told); else 1. The list order is the caller's.
    int BringWindowToTop(const tagWallWindow& item);
    int SendWindowToBottom(const tagWallWindow& item);
    // Closes every window of the current panel on the device; 0 when the platform or the
    // processor refused (told).
    int CloseAllWindowsOnDevice();
    // Closes and removes the windows of the current panel that lie inside the operator's area
    // and that the operator may act on; a window the device did not close stays (told). Returns 1.
    int CloseWindowsInUserArea();
    // A window whose move, resize, maximise, full screen or restore the device did not take goes
    // back to `before` (its copy from before the change), found by its number in `panel`; the
    // operator is told.
    void PutWindowBack(const tagWallWindow& before, int panel, WindowCommandKind kind);
    // A new window of `panel` the processor did not open, for `cause` (Unknown: the open was not
    // sent): told to the operator and, unless the processor lists it under its number after all
    // (one read of its window list, only after a refusal), removed from the view with the input
    // the open recorded for it. True when the window stays. The notice keeps what the open sent
    // (`sent`), which a later read of the group's list is compared with.
    bool DropRefusedWindow(int panel, int nPos, FailureCause cause, const tagSentWindow& sent = {});
    // ---- Commands of the frame on the current group (src/wall/commands/WindowGroupCommands.cpp) ----

    // Closes every window of the current group on the device and in the view, with their locks,
    // matrix inputs and audio outputs (a System User: only those of the own area); a refusing
    // platform leaves the list, and an operator who may not act on the panel closes nothing.
    void OnCloseAllWindows();
    // Locks or unlocks each selected window of the current group the operator may act on, in
    // the lock table too.
    void OnWindowLock();
    // Lowers the top-most selected window of the current group on the device and then in the
    // list, when the operator may act on it; the first decoder-card window's camera is then heard
    // last.
    void OnWindowBottom();
    // 1 when a selected window of the group is locked.
    int HasLockedSelection(int group) const;
    // ---- Window-list operations (src/wall/commands/WindowListOperations.cpp) ----

    // Design mode: the current panel's windows kept before the design starts (one copy per
    // panel, a later save replacing it), and put back when the design is left without being
    // applied; the copy stays.
    void SaveCurrentPanelWindows();
    void RestoreCurrentPanelWindows();
    // Runs `take`, which fills panels from what the processor lists, with each panel in design
    // mode holding its design backup in place of the design: the processor's windows land in the
    // backup, which Window mode brings back while no design was applied, and the design stays as
    // the operator drew it. A backup a take changed counts as taken beside the design: Window mode
    // brings it back after Apply too, as the processor's newest list.
    void TakeBesideDesigns(const std::function<void()>& take);
    bool TakenBesideDesign(int panel) const;
    // A design begun or left (bApplied false), or applied (true): the processor then shows what it
    // shows, nothing is taken beside it since. At Apply the backup becomes the design as the panel
    // shows it, so that a take after it is compared with what the processor was given. Beside an
    // applied design a list taken leaves its group's unread mark standing, as the view does not
    // show it, and its notice says so (Window Mode shows the list); the notice goes, or says
    // again what is unread, at the next stage.
    void NoteDesignStage(int panel, bool bApplied);
    // The panel's design was applied and it has not left design mode since.
    bool DesignApplied(int panel) const;
    // The panel shows an applied design while a list taken since stands beside it.
    bool TakenBesideAppliedDesign(int panel) const;
    // The design backup of a panel (empty outside 0..3).
    const std::vector<tagWallWindow>& DesignBackup(int panel) const;
    // With a source selected in the source tree: every panel's windows and the frame's window
    // records emptied, panel 0's records laid out as the grid of the pattern (1, 4 or 8; see
    // wallcmd::MakeGridRecords) and the wall rebuilt from them. Nothing without a selection.
    void LayoutGridWindows(int pattern);
    // The first selected window of the current panel (else its top-most) leaves the list and is
    // opened again, under its number, on the emptiest screen of the panel with the input (-1:
    // its own). 1 when a window was taken; 0 for an empty panel, where the input is opened under
    // a new number all the same.
    int ReplaceWindowOnEmptiestScreen(int input);
    // A window of the input (its source type as kind) on the emptiest screen of the current
    // panel, else on the first screen cell of the wall, opened as one screen; nothing for a
    // source never placed (type 13) or for a System User.
    void OpenSourceOnEmptiestScreen(int input, int windowNumber);
    // After the input's picture became width x height: every window showing it on any panel gets
    // the cut of its cut mode (the whole picture when the input has no such mode) again; cut
    // modes above 4 are not re-sent. Device results are not examined.
    void ResendInputCuts(int input, int height, int width);
    // Where LayoutGridWindows finds the frame's window records: the program's frame unless set
    // (tests); the context must outlive the view.
    void SetWindowListContext(IWindowListContext* context) { m_windowLists = context; }
    // Design apply: closes the group's windows on the processor, then opens every window of the
    // group's list again, bottom first, where the processor type places it (type 4: the wall
    // rectangle with the screen gaps added; type 2: its screens). 0 when the processor refused
    // the reset (nothing is opened); a window it did not open again is told and leaves the list,
    // and after an open nobody answered so do the windows not yet sent.
    int ReopenGroupWindows(int group);
    // The current group's windows kept by this client as the restore-point scene. Returns 1.
    int SaveRestorePoint();
    // Forgets a drawing or drag in progress (pass-through mode takes over the mouse).
    void ResetDrawingState();
    // Shows the operator areas, or not.
    void SetUserAreaMode(int bEnabled);
    int UserAreaMode() const { return m_bUserAreaMode; }
    // ---- Card audio (src/wall/editing/ExampleViewCardAudio.cpp) ----
    // The audio slots of the decoder cards' cameras on a panel's wall; nothing with manual audio.

    // Upper-platform mode: the camera on picture 0 of the card is heard first (top) or last,
    // or alone in slot 1 with a single channel. A camera that cannot be looked up changes nothing.
    void UpdateCardAudioOrder(int group, int channel, int flag);
    // The camera (its key) becomes the audio entry of the panel's windows on the decoder card.
    void AddCardAudio(int panel, int card, const std::string& name);
    // The audio slot of the card a window number shows is emptied.
    void RemoveCardAudio(int panel, int windowNumber);
    // The slot holding the name is emptied.
    void RemoveCardAudioByName(int panel, const std::string& name);
    // The slot of the card the window number shows (the last window of that number); 0 when
    // the window or its card's slot is missing, else 1.
    int FindCardAudioSlot(int panel, int windowNumber, int* slot);
    // Card -> slot from 1 for the decoder cards the panel's windows show, in list order; 1 when
    // there is at least one.
    int BuildCardAudioSlots(int panel, std::map<int, int>& numbers);
    // Group 0 of the view and of the frame's window list rebuilt from group 0 of the restore-point
    // scene (view only: the frame has called the processor's own copy), the windows' cameras
    // recorded in the window registry. Without that scene, or without group scenes, both lists
    // stay as they were. Returns 0.
    int RestoreWallFromScene();

    // The properties dialog of window `index` of the current panel. Returns 1.
    int ShowWindowProperties(int index);
    // Window nPos of the panel placed again from its wall rectangle (as the frame places
    // windows), its caption rectangles recomputed, and the view repainted; nothing when the
    // window is no longer there.
    void PlaceWindowAgain(int panel, int nPos);
    // The properties the operator entered for window nPos of the panel were not written: the
    // window left the wall while the dialog was open. Told in a prompt, and logged.
    void TellPropertiesWindowGone(int panel, int nPos);
    // Sends the new rectangle (and cut and input) of window `index` of the current panel. 0 when
    // the device did not take it (the caller puts the window back); else 1.
    int ModifyWindowOnDevice(int index);

    // rcWall of window `index` of `panel` from the placement lines its view edges lie on (within
    // 2 pixels); an edge on no line is 0.
    void ComputeWindowWallRect(int index, int panel);
    // rcWall of window `index` of the current panel scaled from its placement; with bRestore a
    // window that is neither filled nor maximised takes rcWallSaved. Returns 1.
    int ComputeWindowWallRectScaled(int index, int bRestore);
    // Send the rectangle of window `index` of the current panel after a maximise, a full screen
    // (which also sets rcWall to the whole wall) or a restore. 0 when the device did not take it
    // (the caller puts the window back); else 1.
    int SendMaximizedWindow(int index);
    int SendFullScreenWindow(int index);
    int SendRestoredWindow(int index);

    // ---- Mouse editing (src/wall/editing; points in client coordinates for the handlers, view
    // coordinates for the routines they call) ----

    // The left button's press, every move (held or not: the drag state, not the event's buttons,
    // decides) and the release. A press the operator may not make is ignored.
    void OnLButtonDown(unsigned flags, const CPoint& point);
    void OnMouseMove(unsigned flags, const CPoint& point);
    void OnLButtonUp(unsigned flags, const CPoint& point);
    // A double-click: the monitor labels of the banks, the output names of type 3, maximising
    // or restoring the selected window in its unit, the physical channel of type 5.
    void OnLButtonDblClk(unsigned flags, const CPoint& point);
    // The right button: its press point is kept (g_ptRButtonDown); its release re-lays the
    // output channels.
    void OnRButtonDown(unsigned flags, const CPoint& point);
    void OnRButtonUp(unsigned flags, const CPoint& point);
    // ---- The mixed-matrix output menu (src/wall/editing/ExampleViewMixOutputs.cpp) ----
    // Each acts on the screen under the right button's press (g_ptRButtonDown) of the current
    // panel and the logical output the mix-matrix store configures for it; with no screen there
    // nothing happens. The dialogs send to the processor themselves.

    // The output resolution of the screen's physical output (the screen number when the store
    // has no record): read from the processor, edited in the dialog, and the type and timing
    // entry the dialog chose stored. A refused read ends it; an output the store does not list
    // gets no dialog. Repaints.
    void OnSetOutputResolution();
    // The physical output and the name of the screen's logical output, edited and stored; only a
    // repaint for a screen without a record.
    virtual void OnSetPhysicalChannel();
    // The same for the screen under a view point (the double-click's).
    void SetPhysicalChannelAt(const CPoint& pt);
    // The black-edge crop of the screen's physical output, the dialog given the output's width
    // and height as the processor reports them. Only for a screen with a record.
    void OnCropBlackEdge();
    // The audio of the first selected window's signal to the screen's output (only with a
    // selection; repaints), or closed there (signal 0 with no selection).
    void OnOpenOutputAudio();
    void OnCloseOutputAudio();
    // The audio bound to the signal switched to (open) or closed on the screen's physical output;
    // nothing for a screen without a record.
    void SwitchOutputAudio(int open, int signal, int screen);

    // ---- Context menus (src/wall/editing/ExampleViewContextMenu.cpp) ----

    // A right click's menu: the one CWallContextMenus gives for the cursor (not `point`) in view
    // coordinates, shown at the cursor. The chosen command reaches ViewCommands() once the
    // handler has returned. Every right-button release opens it, after OnRButtonUp.
    void OnContextMenu(QWidget* pWnd, const CPoint& point);
    // The view's own command map, where the context menus' commands go (never to the frame's).
    // An id without a handler does nothing.
    CCommandRouter& ViewCommands() { return *m_viewCommands; }
    // What the menus read of the program; tests give their own (it must outlive the view). Null
    // goes back to the default.
    void SetMenuContext(IWallMenuContext* context);
    IWallMenuContext& MenuContext() const { return *m_menus; }
    // The number of display screens of the panel selected either way; *out is always set to 1.
    int CountSelectedScreens(int panel, int* out) const;
    // The first of the frame's screen states of the panel with that screen number; false when
    // there is none.
    bool FindScreenStatus(int panel, int screen, tagScreenStatus& out) const;
    // Where the mouse cursor is on the screen (QCursor::pos unless a test sets a source; null
    // goes back to it).
    void SetCursorSource(std::function<QPoint()> source) { m_cursorSource = std::move(source); }
    QPoint CursorGlobalPos() const;

    // ---- Window and panel menu commands (src/wall/editing/ExampleViewWindowMenu.cpp) ----
    // Every command on a selected window acts only where the operator may act on that window.

    // The handlers of both menus in ViewCommands(); the view binds them as it is made.
    void BindWindowMenuCommands();
    // Live previews in the windows off and on.
    void OnEchoOff();
    void OnEchoOn();
    // The first selected window: its properties (processor types 0, 2, 4), its stored name
    // (types 2, 4), full screen, maximised in its unit (the first that is neither filled nor
    // maximised), restored, closed (its lock entry goes with it). The model changes before the
    // sends of the three sizes and is not rolled back; a close changes it only when the device
    // closed the window.
    void OnWindowProperties();
    void OnWindowName();
    void OnFullScreen();
    void OnMaximizeInUnit();
    void OnRestoreWindow();
    void OnCloseWindow();
    // The panel menu: the synchronisation dialog of the current panel, the name of the screen
    // cell under the right-button press and the name of the wall.
    void OnSyncMode();
    void OnSetScreenName();
    void OnSetWallName();
    // The decoder card of the first selected window (operator rights permitting): the outside
    // platform's streams of its pictures stopped, and (close camera) the window then shows no
    // camera; nothing without an enabled outside platform. Kind 3 platforms free the card's
    // channels on every wall instead.
    void OnCloseCamera();
    void OnStopIpCardStream();
    // The audio management window, run modally, when the current panel has a selected window.
    void OnOpenAudioChannels();
    // The card's split of 1, 2, 4 or 9 pictures. The exchange with the card runs on a worker;
    // when the card took it, after a pause of 800 ms the card's picture count and configuration
    // are taken in and the view repainted. A card with a change under way ignores another.
    void SetIpCardMode(int mode);
    void OnIpCardMode1() { SetIpCardMode(1); }
    void OnIpCardMode2() { SetIpCardMode(2); }
    void OnIpCardMode4() { SetIpCardMode(4); }
    void OnIpCardMode9() { SetIpCardMode(9); }
    // Starts the pause after a card took a split: a single-shot timer of 800 ms unless a test
    // gives its own starter (null goes back to the timer).
    void SetCardModePause(std::function<void(std::function<void()>)> start) { m_cardModePause = std::move(start); }
    // Whether a split change of the card is under way (exchange or pause).
    bool CardModeUnderWay(int slot) const { return m_cardModesUnderWay.count(slot) != 0; }
    // The screen number of the cell of the current panel's wall holding the point, the wall cut
    // into columns x rows equal cells; 0 when none holds it.
    int ScreenCellAt(const CPoint& pt) const;
    // Where the menu commands keep names; tests give their own (it must outlive the view). Null
    // goes back to the default.
    void SetWindowMenuContext(IWindowMenuContext* context);
    IWindowMenuContext& WindowMenuContext() const { return *m_windowMenus; }
    // Press on the wall of processor types 0, 4, 5: a handle, a body, a caption button or the
    // empty wall (a rubber band).
    void PressOnWall(unsigned flags, int x, int y);
    // The same on the simulated matrix (type 2): a body press picks the window up for a drop.
    void PressOnWallSimMatrix(unsigned flags, int x, int y);
    void ResizeByZoneSimMatrix(unsigned flags, int x, int y);
    // The release on the simulated matrix: a click fits the window to its screens or presses a
    // caption button, a drag drops the picked-up window on the screen under `x, y`, a band
    // opens a new window.
    void FinishWindowEditSimMatrix(unsigned flags, int x, int y);
    // The window `index` of the panel fitted to the screens it overlaps and sent, when those are
    // not the screens it stands or is held on and the operator may act on it.
    void FitWindowToItsScreens(int index, int panel);
    // Whether an edge or corner of a window is being dragged on the simulated matrix.
    bool DraggingEdgeSimMatrix() const;
    // That drag let go past the wall's frame: it ends as a release on the frame, which its edge
    // keeps to, and the window goes to the whole screens it then covers.
    void FinishEdgeOffWallSimMatrix();
    // `out` becomes the square of a quarter screen cell centred on `pt`; untouched without a
    // screen grid.
    void CursorCellRect(CRect& out, const CPoint& pt);
    // The routing grid of processor type 3: the corner square re-lays the channels, a press on a
    // crosspoint cell routes that row's input to the column's output.
    void PressOnOutputGrid(unsigned flags, int x, int y);
    // Display-panel screen selection (panel mode 1).
    void BeginScreenDrag(unsigned flags, int x, int y);
    void DragScreenSelection(unsigned flags, int x, int y);
    void EndScreenDrag(unsigned flags, int x, int y);
    // 1 when the top-most window holds the point and is selected.
    int IsTopWindowSelectedAt(int x, int y) const;
    // Selects the top-most unlocked window under the point and raises it.
    void BringWindowAtPointToTop(unsigned flags, int x, int y);
    // Raises the top-most selected window of the current panel on the device and then in the
    // list, when the operator may act on it; its camera is then heard first.
    void OnWindowTop();
    // One drag step: the grabbed handle or body follows the point.
    void ResizeByZone(unsigned flags, int x, int y);
    // The release: a new window from the rubber band, a caption button, or the move or resize
    // sent to the device.
    void FinishWindowEdit(unsigned flags, int x, int y);
    void EndMouseTracking();
    // A press whose release will not come here (Escape, the program losing activation, a move
    // without the button held): the window it carried goes back where the press found it, a
    // rubber band is dropped, and nothing is sent.
    void CancelMouseEdit();
    // Edge snapping (ExampleViewSnap.cpp, processor types 0 and 4): one drag step of a window's
    // body (rc its rectangle shifted by the pointer's movement) or of its edges (zone 1..8, sub
    // placement cells per screen). Edges snap to the current panel's placement lines and hold
    // there until pushed on for some steps or jumped away from; rcWindow and rcWall move
    // together. A step that would leave the first or last line is not applied; a resize below
    // 48 x 40 view pixels is refused. Without a placement grid the rectangle is taken as given.
    void MoveWithSnap(tagWallWindow& window, const CRect& rc, int dl, int dt, int dr, int db);
    void ResizeWithSnap(tagWallWindow& window, const CRect& rc, int dl, int dt, int dr, int db, int zone, int sub);
    // Processor type 2: window nPos of the current panel takes (l, t, r, b) kept inside the wall
    // with its size; a resize below 40 x 30 is refused.
    void SnapWindowEdges(int nPos, int l, int r, int t, int b);

    // The rubber band being drawn (view coordinates), and whether one is.
    int bRubberBand = 0;
    CRect rcRubberBand;

    // ---- Output channels (processor types 1 and 3) ----

    // What the routing grid reads of the program; tests give their own (it must outlive the
    // view). Null goes back to the default.
    void SetOutputChannelContext(IOutputChannelContext* context) { m_channels = context; }
    IOutputChannelContext& OutputChannelContext() const { return m_channels ? *m_channels : *m_defaults.channels; }
    // Rebuilds the routing grid (update 0) or moves its lines (update 1), then repaints. At most
    // 144 outputs get a column: the routes end there.
    void LayoutOutputChannels(int update);
    // The extent of the routing grid; false with an empty rectangle when it has no lines.
    int GetGridBounds(CRect& rect) const;
    // Reads a scene file of an output-channel processor and applies it (on the processor too
    // with callOnDevice); nonzero on success.
    virtual int LoadSceneFile(const QString& path, int callOnDevice, int showErrors);

    // ---- Matrix preview (ExampleViewMatrixPreview.cpp) ----

    // One record per screen of the first panel, row by row: its five sub-window polygons on the
    // panel's wall and the sub-windows the controller's "Matrix.ini" (the context's path, only
    // read) marks as in use. Nothing draws or hit-tests them.
    std::vector<tagScreenSubWin> m_vecPreviewScreens;
    // The records read afresh, for the first panel's columns and rows as the frame holds them.
    void ReadMatrixPreview();
    // The polygons of every record laid out again on the first panel's present wall; the flags
    // stay. A panel left without columns or rows keeps them where they were (logged once).
    void LayoutMatrixPreview();

    // ---- Scenes ----

    // Calls a stored scene on the panel and, with bRebuild, rebuilds the wall from the scene
    // store by processor type: the windows go into the view and the frame's scene-window lists,
    // and the lock table is rebuilt from those lists. Before the call the stored scene must fit
    // the wall (only the fit check may tell the operator, and only with bMessages). Types 2 and
    // 4 take the scene header's grid and unit size, then the processor's output size, into the
    // panel's record. Result: 0 when the scene does not fit, is missing or its call failed; 1
    // after a call without bRebuild; else the result of the last window the processor took (0
    // when it took none). A window it refuses is told and left out, and the rest of the scene
    // still comes. frame null: the main frame's.
    // bRebuild kRebuildWhenFree (a scene polling step): the view's rebuild passes the door of the
    // background takes (TakeSceneRebuild), after the operator's work on the group.
    static constexpr int kRebuildWhenFree = 2;
    virtual int CallSceneAndRebuild(int sceneId, int bMessages, int bRebuild, ScreenGroup group, IWallFrame* frame);
    // The same call, told by what it came to: a 0 of CallSceneAndRebuild is a scene that did not
    // fit, one the store does not hold, one the processor did not call, or a call that took with
    // no window to send or none the processor took (Called: its refused windows were told each).
    virtual SceneCallOutcome CallSceneWithOutcome(int sceneId, int bMessages, int bRebuild, ScreenGroup group,
                                                  IWallFrame* frame);
    // What the scene call reads and writes of the frame: the program's unless one is given
    // (tests); the context must outlive the view. Null goes back to the default.
    void SetSceneCallContext(ISceneCallContext* context) { m_sceneCalls = context; }
    // A window read back from the processor or rebuilt from a scene, which keep no colours,
    // coloured the way an opened one is, so its body never comes out black under black text.
    void ColourListedWindow(tagWallWindow& item);

    // ---- Hit test, operator rights and cursors (view coordinates, current panel) ----

    // The screen cell of the current panel holding the point: row and column from 1 and the
    // screen number (the panel configuration's columns to a row). False, outputs untouched,
    // when the point lies on no screen; a cell's right and bottom edges belong to the next.
    int HitTestScreen(int x, int y, int& row, int& col, int& screen) const;
    // Whether the logged-in operator may act at the point of the current panel: Admin anywhere,
    // Users nowhere, an Advanced User on the own wall only, a System User on the screens of
    // the rights store (not off the screens), any other type nowhere.
    int CanOperateAt(int x, int y) const;
    // Whether the logged-in operator may act on a window of `panel` (the panel whose list holds
    // it): the rule of CanOperateAt on that panel, a System User needing every screen the
    // window's rectangle covers (a window on no screen is refused). Every routine that changes
    // a window on the operator's behalf asks this first.
    int CanOperateOnWindow(const tagWallWindow& window, int panel) const;
    // The operator's area of the current panel, in wall pixels and in view coordinates: the
    // cells from the first to the last screen of the operator's list. An operator without an
    // entry or without screens of the panel gets the whole wall (not remembered). A found area
    // is remembered until ResetUserAreaCache. False when the area lies off the screen grid.
    int GetUserScreenArea(CRect& rcWall, CRect& rcView);

    // The cursor the pointer at `ptView` shows while no button is held, set as the current
    // cursor; the hovered corner of a selected window goes to nHitZone (processor types 0 and 4).
    // 0 for processor type 3, else 1.
    int OnSetCursor(const CPoint& ptView);
    // Shows a cursor and remembers it as the current cursor.
    void SetWallCursor(WallCursor cursor);
    WallCursor CurrentCursor() const { return nCurrentCursor; }
    const QCursor& CursorOf(WallCursor cursor) const;
    // Keeps the pointer of a window dragged onto the wall inside the screens, an eighth of a
    // cell in from the edges: the rectangle goes to rcCursorClip and the mouse handlers hold
    // points inside it while bCursorClipped is set. 0 when the panel has no screen grid.
    int ClipCursorToScreens();

    // Marks as rubber-band selected (bSelected2) the display screens of the current panel that
    // the band's 5-pixel samples fall in, and clears the mark of the others.
    void SelectScreensInRect(const CRect& rect);
    // Smallest and largest column and row over the selected display screens of the current
    // panel; false (100, 0, 100, 0) when none is selected.
    int GetSelectedScreenRange(int& left, int& right, int& top, int& bottom) const;
    // The same, and the current input code of the last screen selected by a click (screen 1
    // when none is) from the frame's screen states; 0 when the frame has no state for it.
    int GetSelectedScreenRangeEx(int& left, int& right, int& top, int& bottom, int& input) const;
    // The power shown for display screens of the panel, in the view's list and in the frame's
    // screen states: screen 0 the selected screens, -1 every screen, else that selected screen
    // (and the state at screen - 1). Repaints.
    void SetSelectedScreensState(int panel, int screen, int value);

    // ---- Screen commands of a display-panel wall (src/wall/editing/ExampleViewScreenCommands.cpp) ----
    // The screen menu's commands, on the current panel in pass-through mode (1) only. The range
    // commands (inputs, power, save status, scenes, adjustment) act only when the operator may
    // operate every screen of the selection's bounding box; else nothing is sent, recorded or
    // saved, and the refusal is logged. The calls to the screens go to the screens' sender, so
    // the user-interface thread never waits on a link; their results are only logged.

    // An input command of the screen menu (33084 .. 33121): the selected screens' states and
    // lines of ScreenColor.ini take the input code, then one control goes to the bounding box.
    // A protocol the controller's table lacks only repaints.
    void OnScreenInput(unsigned command);
    // 33097, 33098: per selected screen through the platform in upper-platform mode, else one
    // control (24 on, 25 off) for the bounding box; the selected screens then show the state.
    void OnScreenPowerOn();
    void OnScreenPowerOff();
    // 33229: protocol 5 only, display memory 1 saved for the selection.
    void OnSaveScreenStatus();
    // 33147: the memory dialog (memory 1, display memory call); the chosen memory called or saved
    // by the button that closed it.
    void OnScreenScenes();
    // 33209: the processor link closed when open, then the adjustment dialog of the protocol
    // with the selection's range and the input of the screen last selected by a click.
    void OnAdjustChannelProp();
    // 33100: the matrix switch of the route of the input of the screen under g_ptRButtonDown,
    // when that route is set.
    void OnScreenPassThrough();
    // The windows of an outside display-wall controller, on a panel of its screen protocol: 33245
    // "开窗口" calls an input memory (the memory dialog in mode 0) on the selected screens, 33149
    // "调整窗口" a display memory (mode 1); both return at once, the screens served by the
    // controller's workers. 33246 "关窗口" takes the first window of the controller's list
    // covering the selection's bounding box off the list and disables it on its screens, on this
    // thread. Each repaints the view; none acts without a selected screen.
    void OnOpenOutsideWindow();
    void OnAdjustOutsideWindow();
    void OnCloseOutsideWindow();
    // Records the input code in the states of the selected screens (screen 0) or of that screen,
    // within 1 .. columns x rows, and writes each changed line. -1 when the protocol of the
    // current panel is not in the controller's table (the view is only repainted); else how many
    // states changed.
    int SetScreenInput(int code, int screen);
    // Writes the state's line of ScreenColor.ini (section "Panel<panel + 1>"); false, logged,
    // when the file could not be written (the states in memory stay).
    bool SaveScreenStatus(int panel, const tagScreenStatus& status);
    // Queues SCREENWALL_GeneralControls (panel + 1, protocol, the range record, command) for the
    // bounding box of the selection; 0 without a selection (nothing queued), else 1.
    int SendScreenWallControl(int panel, int command);
    // The same for a display memory (save 1: SCREENWALL_SaveScene, else SCREENWALL_CallScene);
    // an open processor link is closed first.
    int SendScreenWallScene(int panel, int save, int scene);
    // What the screen commands read and call: the program's unless one is given (tests); the
    // context must outlive the view. Null goes back to the default.
    void SetScreenCommandContext(IScreenCommandContext* context) { m_screenCommands = context; }
    IScreenCommandContext& ScreenCommandContext();

    // ---- Painting (user-interface thread) ----

    // The program's stores answer what painting reads unless a context is given (tests); the
    // context must outlive the view. Null goes back to the default.
    void SetPaintContext(IWallPaintContext* context);
    IWallPaintContext& PaintContext() const { return *m_paint; }
    // One paint pass over the exposed part of the viewport into the back buffer: the picture of
    // the current panel, or nothing before OnInitialUpdate. The buffer is the viewport's size and
    // is kept between passes; what lies outside `exposed` keeps the last pass's pixels.
    void PaintWall(const QRegion& exposed);
    // The back buffer: viewport pixels, so a view point p lies at p minus the scroll position.
    const QImage& BackBuffer() const { return m_backBuffer; }
    // Scale of the shown zoom level relative to the level that fits the window (1.0 without
    // levels). Returns 1.
    static int GetZoomRatio(const tagZoomSteps& zoom, float& ratio);

    // The window passes, in view coordinates. They write the model as painting is specified to:
    // type 4 takes each window's kind from its input, type 5 its input and kind from the
    // mixed-matrix store.
    void DrawProcessorWindows(QPainter& dc, int panel);
    void DrawMixMatrixWindows(QPainter& dc, int panel);
    void DrawOutputModeWindows(QPainter& dc, int panel);
    // A body paints only its pixels inside `part` when one is given (the pass's cover).
    void DrawWindowBody(QPainter& dc, const tagWallWindow& window, const QRegion* part = nullptr);
    void DrawLockedWindowBody(QPainter& dc, const tagWallWindow& window, const QRegion* part = nullptr);
    void DrawQuarterWindow(QPainter& dc, tagWallWindow& window, const QRegion* part = nullptr);
    void DrawCaptionButtons(QPainter& dc, const tagWallWindow& window);
    // The caption's text; buttons: the window shows its caption buttons, which the text keeps clear of.
    void DrawCaptionText(QPainter& dc, const tagWallWindow& window, const QString& text, bool buttons);
    void DrawAudioMark(QPainter& dc, const tagWallWindow& window);
    void DrawPreviewFrame(QPainter& dc, const tagWallWindow& window);
    void DrawCardSplitLines(QPainter& dc, const tagWallWindow& window);
    void DrawCardSplitLinesAlways(QPainter& dc, const tagWallWindow& window);
    void DrawQuadCross(QPainter& dc, const tagWallWindow& window);
    // The picture of its decoder card input the window shows: 1 and its index when one of the
    // input's picture regions equals the window's source cut; else 0, `picture` untouched.
    int FindCameraCellOfWindow(const tagWallWindow& window, int* picture) const;
    // The number of the screen under the window's centre; 0 off the screens.
    int ScreenUnderCentre(const tagWallWindow& window) const;

    // The screen layer: screen area, grids, screenCells rebuilt, display-panel screens, screen
    // numbers and the display-panel rubber band; then, after the windows, the screen names.
    void DrawScreens(QPainter& dc, int panel);
    // The windows of the outside display-wall controller on a display-panel wall (mode 1), each
    // with the rectangle of the panel's screens it covers, in the controller's order; a window
    // covering none of them (its screens lie off the panel) is left out.
    std::vector<std::pair<int, CRect>> OutsideWallWindowRects(int panel) const;
    void DrawOutsideWallWindows(QPainter& dc, int panel);
    void DrawGridLine(QPainter& dc, const CPoint& from, const CPoint& to, int solid, int width);
    void DrawScreenNames(QPainter& dc, int panel);

    // The panel's screen area: the extent of its screen grid, its wall rectangle without one.
    CRect ScreenArea(int panel) const;

    // The layers drawn in this order after the windows (ExampleViewPaintSurroundings.cpp).
    // A soft grey shadow around the panel's screen area: lines of grey along the edges of the
    // rectangle (l, t, r, b) and corners darkened pixel by pixel over what lies beneath.
    virtual void DrawWallShadow(QPainter& dc, int panel);
    void DrawShadowFrame(QPainter& dc, int l, int t, int r, int b);
    // The monitors of the panel's banks whose flags the configuration sets: bank 1, then bank 2.
    virtual void DrawMonitorBanks(QPainter& dc, int panel);
    void DrawMonitor(QPainter& dc, const tagMonitorProp& monitor);
    // The information box of each hovered monitor of those banks, below the cursor.
    virtual void DrawMonitorTips(QPainter& dc, int panel);
    void DrawMonitorTip(QPainter& dc, const tagMonitorProp& monitor);
    // Darkens the right and bottom edges of the box (left, top, right, bottom) outside it.
    void DrawTipShadow(QPainter& dc, int left, int top, int right, int bottom);
    // The simulated matrix (type 2): a hollow square of a quarter screen cell around the cursor
    // while a window is carried (the move cursor shown and the panel holding a window).
    virtual void DrawDropMarker(QPainter& dc, int panel);
    // The rubber band of a new window while it is drawn.
    void DrawRubberBand(QPainter& dc);
    // The output-channel view of processor types 1 and 3: grid (with the cursor in view
    // coordinates), routes, headers (ExampleViewPaintOutputChannels.cpp).
    virtual void DrawOutputChannelGrid(QPainter& dc, const CPoint& ptCursor);
    virtual void DrawOutputChannelRoutes(QPainter& dc);
    virtual void DrawOutputChannelHeaders(QPainter& dc);

    // Texts of the windows and screens (ExampleViewLabels.cpp, composed by CWallLabels). The pass
    // calls them with the window font selected, a transparent background and black text; each
    // keeps the painter as it found it.
    // The caption of a window of processor type 0, 2 or 4 or of a quarter window; the window's
    // name is rewritten as "Win-<number>" on every call.
    virtual QString WindowCaptionText(tagWallWindow& window, int panel);
    // The label lines of a processor window (types 2 and 4).
    virtual void DrawWindowLabels(QPainter& dc, tagWallWindow& window, int panel);
    // The label lines of a quarter window (kinds 6, 15, 17).
    virtual void DrawQuarterWindowLabels(QPainter& dc, tagWallWindow& window, int panel);
    // The label lines of a mixed-matrix window: its logical output and the physical output
    // that shows it (the window's own input when no logical output is configured).
    virtual void DrawMixWindowLabels(QPainter& dc, tagWallWindow& window, int physical, int logical);
    // The label lines of a window of a panel in mode 2 (matrix module on).
    virtual void DrawOutputModeLabels(QPainter& dc, tagWallWindow& window, int panel);
    // The name of a screen (number from 1) of the panel; empty shows no name.
    virtual QString ScreenNameText(int panel, int screen);

    // What the texts read of the program's stores; tests give their own (it must outlive the
    // view). Null goes back to the default.
    void SetLabelContext(IWallLabelContext* context) { m_labels = context; }
    IWallLabelContext& LabelContext() const;
    // The text heights and matrix switch the label lines follow: the pass's while one is in
    // progress, else read now.
    tagLabelSettings LabelSettings() const { return PassLook().labels; }
    // The signal type written after a window's source name.
    QString GetSignalTypeText(const tagWallWindow& window) const;
    // The matrix input, output and matrix routed to a processor input's sub-input; nonzero when
    // a matrix input is routed to it.
    int GetRouteOfControllerInput(int input, int subInput, int& matrix, int& matrixInput, int& matrixOutput) const;
    // Picture `index` of `count` of the window as the mixed-matrix lines divide it.
    static void GetWindowPartRect(CRect& out, const tagWallWindow& window, int count, int index);
    // Pieces of the label lines, drawn at the given place.
    void DrawMatrixInputLabel(QPainter& dc, const tagWallWindow& window, int x, int y);
    void DrawCutModeName(QPainter& dc, const tagWallWindow& window, int x, int y);
    void DrawCardLabels(QPainter& dc, const tagWallWindow& window, CPoint& pos, int language);
    void DrawSourceRouteLabels(QPainter& dc, const tagWallWindow& window, CPoint& pos);
    void DrawQuadRouteLabels(QPainter& dc, const tagWallWindow& window, CPoint& pos);
    // The five lines of a monitor's information box.
    std::array<QString, 5> MonitorInfoTexts(const tagMonitorProp& monitor) const;
    // The lines as composed: each text at its place, clipped to its rectangle.
    static void DrawLabelLines(QPainter& dc, const std::vector<tagLabelLine>& lines);

    // ---- Scrolling (the layout's host) ----

    void SetScrollSizes(const CSize& total) override;
    void ScrollToPosition(const CPoint& pt) override;
    CPoint GetScrollPosition() const override;
    CSize GetTotalSize() const { return m_szTotal; }
    void InvalidateView() override;
    // The stored labels of the panel's monitor bank (0 left, 1 right) onto its monitors.
    void LoadChannelLabels(int panel, int bank) override;
    // The client area as if both scroll bars were shown: what every layout and zoom step uses.
    CRect LayoutClientRect() const;

    // ---- State other parts of the wall work on ----

    CWallPanels m_wall;
    CWallLayout m_layout;
    COutputChannelModel m_outputChannels;

    // Mouse editing.
    CPoint ptAnchor;
    CPoint ptDragEnd;
    int bMouseDown = 0;
    int bNoWindowGrabbed = 0;
    int bWindowGrabbed = 0;
    int nHitZone = 0;
    int nHitIndex = 0;
    int bHandleHit = 0;
    int bRectChanged = 0;
    CRect rcDragWall;
    // Where the left button went down, and whether the pointer has since moved the drag distance
    // from there: before that no window follows it, so a click moves and resizes nothing.
    CPoint ptPress;
    int bDragBegun = 0;
    // A press on a window's body clear of its caption buttons carries the window: where it stood
    // then, so each step puts it at that place moved by the pointer's travel since the press.
    int bMoveGrab = 0;
    CRect rcMoveGrab;
    // The window the press selected (bPressWindow) as it was then: a release that finds it where
    // it was sends nothing, and a cancelled edit puts it back.
    int bPressWindow = 0;
    tagWallWindow m_pressWindow;
    int bSimDragging = 0;
    int nSimDragWindow = -1;
    // The panel the press works on, from the press until the release or the cancel.
    std::shared_ptr<void> m_pressHold;
    // A screen-group command ended the press's work (SelectPanel): its release is no command.
    int m_bPressEnded = 0;
    // Steps pushed against a held edge (left, right, top, bottom), shared by every window; 0 after
    // every snap and every release of an edge or of the button.
    int nSnapHold[4] = {};

    // Cursors of the editing zones.
    QCursor hCurSizeNWSE{Qt::SizeFDiagCursor};
    QCursor hCurSizeNESW{Qt::SizeBDiagCursor};
    QCursor hCurSizeWE{Qt::SizeHorCursor};
    QCursor hCurSizeNS{Qt::SizeVerCursor};
    QCursor hCurArrow{Qt::ArrowCursor};
    QCursor hCurMove{Qt::SizeAllCursor};
    QCursor hCurNewWindow{Qt::CrossCursor};
    QCursor hCurForbidden{Qt::ForbiddenCursor};
    // The cursor shown, which the mouse handlers read.
    WallCursor nCurrentCursor = kCursorArrow;
    // The pointer is held inside rcCursorClip (view coordinates) while this is set.
    int bCursorClipped = 0;
    CRect rcCursorClip;

    // The operator's screen area last looked up.
    int bUserAreaValid = 0;
    CRect rcUserAreaWall;
    CRect rcUserAreaView;

    // 1 once the first layout is done; nothing is painted before.
    int m_bInitialised = 0;
    // Labels of the output channels.
    QFont m_fontChannelLabels;
    // The whole captions of the windows (by number) whose caption bars were last drawn shortened.
    std::map<int, QString> m_shortenedCaptions;

    CCameraSceneLoopDlg m_dlgCameraSceneLoop;
    CCameraSchemeLoopDlg m_dlgSchemeLoop;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool ProcessorOpensWindows() const;
    // The cameras the active platform records for the input's pictures into the cells of the
    // panel's decoder windows showing it.
    void PutCardCameras(int panel, int input);
    // Binds the mixed-matrix output menu's ids in the view's command map.
    void BindMixOutputCommands();
    void UpdateScrollRanges();
    void OnThumbTrack(bool horizontal, int pos);
    void KeepThumbOnlyScrolling(QScrollBar* bar, bool horizontal);
    int OperatorMayUse(int panel, const std::vector<int>& screens) const;
    void AddToViewOnly(tagWallWindow item);
    tagWallWindow& AppendNewWindow(tagWallWindow& item, int panel, std::uint32_t fill);
    // The number of the window a send last added to a panel: what a caller of a send finds its
    // window by, since a rebuild of the group (a read before the number is given) may change
    // the list around it.
    int m_nAppendedWindow = -1;
    unsigned m_nGroupsTheProcessorHas = 0;
    // The wall, its group and that group's last scene as the frame was last told of them.
    std::array<int, 3> m_shownTold{-1, -1, -1};
    // The group whose list the last new number could not read (NumberNoGroupHolds); -1 for none.
    int m_nUnreadAtOpen = -1;
    // Steps the window roads share: the item numbered when it has none (-1: no number free),
    // coloured and added to the panel as its only selected window, and placed on the grid (with
    // bFromList its own span kept). The entry added, null when none was.
    tagWallWindow* AddNewWindowToPanel(tagWallWindow& item, int panel, int bFromList);
    // The wall rectangle of a window the operator made: from the configuration of cfgPanel and the
    // placement grid of the current panel, one screen with bUnitSize. False without a grid.
    bool NewWindowWallRect(const tagWallWindow& window, int cfgPanel, int bUnitSize, CRect* out) const;
    // Camera drops (ExampleViewPlatformCameras.cpp).
    int IsIPDecoderSlot(int slot);
    int MixDecoderInput(const tagWallWindow& w, int* kind);
    tagWallWindow* MixMatrixDropWindow(int* panel);
    int DropLocalCamera(int kind, const tagCameraInfo& camera, int useSelection, bool mix);
    int ResolveDropCut(tagWallWindow& window, const tagDropRequest& request, tagSIGNAL_INNER_DEPA& change);
    // A window of the source record's kind opened on the screen cell under the point.
    int DropOnEmptyScreen(const tagDropRequest& request, int kind, const CPoint& pt);
    void ShowForbiddenOutsideUserArea(const CPoint& pt, int margin);
    void ChooseWindowCursorEditing(const CPoint& pt, int panel);
    void ChooseWindowCursorSimMatrix(const CPoint& pt, int panel);
    int PressAllowedAt(const CPoint& pt);
    CPoint ToViewPoint(const CPoint& client) const;
    void OpenDrawnWindow(const CPoint& pt);
    int ChooseDrawnSource(tagWallWindow& item, int& channel, int& cutMode, tagCameraInfo& camera, int& picture);
    void FinishDrawnCamera(int card, const tagCameraInfo& camera, int picture);
    void EnablePtzPadFor(const tagWallWindow& window);
    int FinishCaptionButton(int index, const CPoint& pt, int& stop);
    int FinishMoveOrResize();
    // One edge (0 left, 1 right, 2 top, 3 bottom) of a snapping move or resize step: -1 not
    // handled (the caller tries the opposite edge), 0 held, 1 handled.
    int SnapMoveEdge(tagWallWindow& window, const CRect& rc, int delta, int edge);
    int SnapResizeEdge(tagWallWindow& window, const CRect& rc, int delta, int corner, int edge);
    void AddDragDamage(const CRect& rc);
    void AddMoveDamage(const tagWallWindow& before, const tagWallWindow& after);
    void HighlightBankMonitor(int panel, const CPoint& pt);
    // 1 when a monitor's information box shows or goes: it follows the pointer.
    int HoverBankMonitor(int panel, const CPoint& pt);
    // A window item whose wall rectangle is set placed in the view as the frame places windows
    // (the view's own placement when it is not the frame's view).
    void RegisterWallWindow(tagWallWindow& item, int panel);
    // One bank's part of a monitor drop or double-click: -1 the bank leaves it to the next, 0
    // refused, 1 the monitor updated.
    int PutMatrixInputOnBank(int panel, int bank, const CPoint* pt, int input, int matrix, int* output);
    std::vector<tagWallWindow> m_vecSavedWindows[4];
    std::array<bool, 4> m_bTakenBesideDesign{};
    std::array<bool, 4> m_bDesignApplied{};
    // The matrix preview's layout found the first panel without a grid and said so.
    int m_bPreviewGridLogged = 0;
    IWindowListContext* m_windowLists = nullptr;  // null: the default
    int m_bUserAreaMode = 0;
    // What a drag step changed, in view coordinates: only that part is repainted.
    int m_bDragDamage = 0;
    QRegion m_dragDamage;

    CSize m_szTotal;

    // Painting.
    tagWallViewDefaults m_defaults;
    IWallPaintContext* m_paint = nullptr;
    tagWallBitmaps m_bitmaps;
    QImage m_backBuffer;
    // What the window bodies and texts read of the display settings. A pass reads it once as it
    // begins and points m_pass at it until it ends; outside a pass each call reads it.
    struct tagPassLook {
        int bWindowBackColor = 0;
        COLORREF crWindowBackColor = 0;
        tagLabelSettings labels;
    };
    tagPassLook ReadPassLook() const;
    tagPassLook PassLook() const { return m_pass ? *m_pass : ReadPassLook(); }
    const tagPassLook* m_pass = nullptr;
    // The ground and the bodies the pass in progress leaves out under opaque windows; null
    // outside a pass and while every layer is painted whole.
    const CBodyCover* m_bodyCover = nullptr;
    // The windows of the panel as the pass draws them: through the pass of the panel's mode (1
    // the output windows of a matrix panel, else the processor's or the mixed matrix's), over
    // the part of the view within `clip` (logical coordinates; empty for all).
    std::vector<CBodyCover::tagLayer> PaintedWindowLayers(int panel, bool outputWindows, const QRectF& clip) const;
    // The part of the body of the panel's window `index` the pass fills; none: all of it.
    std::optional<QRegion> BodyPartOf(size_t index, const tagWallWindow& window, bool locked) const;

public:
    // 1: a pass paints every layer whole, one over the other, the ground and bodies under opaque
    // windows too. The picture is the same either way; tests and benchmarks compare the two.
    int m_bPaintWholeLayers = 0;

private:

    IWallLabelContext* m_labels = nullptr;  // null: the default
    IOutputChannelContext* m_channels = nullptr;  // null: the default
    // Sending and dropping.
    IWallCommandContext* m_commands = nullptr;
    std::function<int()> m_random;
    // Context menus.
    IWallMenuContext* m_menus = nullptr;
    std::unique_ptr<CCommandRouter> m_viewCommands;
    // Screen commands.
    IScreenCommandContext* m_screenCommands = nullptr;  // null: the default
    void RegisterScreenCommands();
    void OnScreenPower(int on);
    // The screen-range record of the selection on the panel; false without a selection.
    bool SelectedRangeRecord(int panel, std::array<int, 7>& record);
    // Whether the operator may operate every screen of the selection's bounding box; logged when
    // not.
    bool MayOperateSelectedScreens(int panel, unsigned command);
    // The panel of an outside display-wall command, or -1 when the current one is not a
    // display-panel wall of that controller's protocol or the operator may not act there.
    int OutsideWallPanel(unsigned command);
    // The numbers of the selected display screens of the panel, in list order.
    std::vector<int> SelectedScreenNumbers(int panel) const;
    // The memory dialog in that mode, then the call of the chosen number on the selected screens.
    void CallOutsideWallMemory(unsigned command, int mode);
    IWindowMenuContext* m_windowMenus = nullptr;
    // Decoder-card split changes: the cards with one under way and the workers talking to them.
    std::set<int> m_cardModesUnderWay;
    std::vector<std::unique_ptr<CWorkerThread>> m_cardModeWorkers;
    std::function<void(std::function<void()>)> m_cardModePause;
    void OnCardModeExchanged(int slot, int mode, int done);
    void FinishCardMode(int slot, int mode);
    std::function<QPoint()> m_cursorSource;
    ISceneCallContext* m_sceneCalls = nullptr;  // null: the frame's
    // The scene calls' context: the one set, else the frame's (made into `own`); null without
    // either.
    ISceneCallContext* SceneCalls(IWallFrame* frame, std::unique_ptr<ISceneCallContext>& own);
    // Remote and alarm operations.
    bool RunOnWall(IWallFrame* frame, const std::function<void()>& fn);
    // RunOnWall, but fn runs only while the link is still `link` (CWallChanges): after a
    // disconnect or a connect nothing runs and false comes back.
    bool RunOnWallOfLink(IWallFrame* frame, quint64 link, const std::function<void()>& fn);
    // False when the panel's windows are unread and cannot be read now either.
    bool KnowPanelWindows(int panel);
    // The processor took a call of the scene on the group (-1 every group): the groups' records
    // say so. User-interface thread.
    void NoteSceneCalledOn(int group, int sceneId);
    // A list of a group read from the processor after `read.stamp`, taken when nothing newer came
    // since (CWallChanges): a scene's group as its stored scenes show (TakeReadBackWindows), a
    // group's own list through the frame (IWallFrame::TakeGroupList); the group is then no longer
    // unread when the read was stamped after it was marked, and its notice goes. A list left out
    // leaves an unread group to the retry; a list not read is told while the group is unread.
    // User-interface thread; reached through the door's entries and the view's own reads.
    ReadBackTaken TakeGroupReadBack(IWallFrame* frame, tagGroupReadBack& read, QList<int>& windows);
    // Lists held for the operator's work (TakeBackgroundRead), and their take once it ends.
    struct tagHeldReads;
    std::shared_ptr<tagHeldReads> m_pHeldReads;
    void TakeReadNow(IWallFrame* frame, tagGroupReadBack& read, bool bUnreadOnly);
    void TakeHeldReads(int panel);
    // The list of the group held for the operator's work on the panel; null when none is held, or
    // the newest held was read before the operator's last command on the group.
    const std::vector<tagWINDOWITEM>* HeldListOf(int panel, int group) const;
    // The work on the panel begins: what it shows now (COperatorWorks).
    void BeginOperatorWorkOn(int panel);
    // The processor's group whose window this is, as the work and the held lists name it.
    int GroupOfWindow(const tagWallWindow& window, int panel) const;
    // The view may not show what the processor has on the group's windows during the work on the
    // panel: a scene call reached it, or a list of it is held for the work's end.
    bool TakeHeldDuringWork(int panel, int group) const;
    // The group's list read and taken once the work on the panel has ended, unless a list of it
    // held for that end shows it then.
    void ShowProcessorListAfterWork(int panel, int group);
    void TellChosenWindowChanged(int group, int nPos, ChosenWindowFate fate);
    // The press on a window ends with its panel under a background road (the restore's read-back,
    // which names itself): the operator is told that its window was replaced, as a command of the
    // work would be. Nothing for a change of the operator's own (the ribbon's group).
    void TellPressOvertaken();
    // A number free in the view's panel and in the processor's list of the group, read here;
    // kWindowListUnread when it cannot be read.
    int NumberTheProcessorLeavesFree(int kind, int panel, int group);
    // On the simulated matrix, a number of the group's own range that no group of the processor
    // holds (its numbers name a window whatever the group) and no wall shows, from the list of
    // each group the processor has (m_nGroupsTheProcessorHas), each read once here;
    // kWindowListUnread when one cannot be read, that group noted in m_nUnreadAtOpen.
    int NumberNoGroupHolds(int kind, int group);
    // A source, camera or scene dragged over the wall holds its panel until it has been dropped.
    void WatchDragsOverWall();
    void ReportRemoteOutcome(int operation, int code, const QList<int>& windows);
    // The view rebuilt from the stored scene; `unstored` gets the groups whose lists the processor's
    // call leaves to fill the view (TakeReadBackWindows): type 4 the panels the store holds
    // nothing of the scene for, types 2 and 5 the called panel when the current one has none.
    int RebuildFromRemoteScene(IWallFrame* frame, int panel, int sceneId, QList<int>& windows,
                               std::vector<int>& unstored);
    // The group's windows as the processor lists them, on `panel` (type 5 always panel 0): on the
    // matrices in whole screens, as their stored scenes; the view's and the frame's scene-window
    // list of that panel replaced, the panel noted as showing the group, each window carrying it;
    // nothing sent. User-interface thread.
    void TakeReadBackWindows(IWallFrame* frame, int panel, int group, const std::vector<tagWINDOWITEM>& items,
                             QList<int>& windows);
    std::stop_source m_remoteStop;
    // The scene call once its context is known.
    int CallSceneOn(ISceneCallContext& calls, int sceneId, int bMessages, int bRebuild, ScreenGroup group,
                    SceneCallOutcome& outcome);
    int RebuildFromScene(ISceneCallContext& calls, int sceneId, ScreenGroup group,
                         const std::vector<tagSceneWindow>& windows);
    // The view's part of a scene call the processor took: the group's record, the windows and locks.
    int RebuildAfterSceneCall(ISceneCallContext& calls, int sceneId, ScreenGroup group, const tagSceneGroup& header,
                              const std::vector<tagSceneWindow>& windows);
    // The wall the operator called a scene of the group from: the wall chosen when it shows the
    // group, else the group's own.
    int WallCalledFrom(ScreenGroup group) const;
    // The group read back after the operator's call of the scene, its list taken as the scene's.
    void ReadBackCalledGroup(ScreenGroup group, int sceneId);
    // One rebuilt window of the group: its frame entry (rect as left, right, top, bottom),
    // placement and send.
    int PlaceSceneWindow(ISceneCallContext& calls, tagWallWindow& item, const CRect& entry, int bUnitSize,
                         ScreenGroup group);
};
