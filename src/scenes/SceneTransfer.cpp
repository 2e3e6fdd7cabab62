/*
 * Moves scenes between the wall, the scene store, the processor and the upper platform, with the
 * handles, the mode and the store taken from the ISceneDeviceContext. Saving has two separate
 * halves: SaveSceneToDevice tells the device, while the wall, group and output-channel saves write
 * the scene file, and neither half calls the other. CallScene goes the opposite way: the device
 * restores an id it holds, and for a higher id ReopenSceneWindows replays the stored windows.
 * Scene ids count from 1 here, but the processor's scene calls take the id minus one. In
 * upper-platform mode SaveSceneToDevice, SaveWallScene and CallScene return before any processor
 * call.
 */
#include "scenes/SceneTransfer.h"

#include "app/CameraTreeIndex.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/StoreSaveNotice.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkSchemes.h"
#include "devices/contrl/Contrl.h"
#include "matrix/audio/AudioNameLists.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "scenes/SceneDeviceContext.h"

#include <QDebug>
#include <QFile>

#include <chrono>
#include <set>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcScenes)

namespace {

// The source type of a window on an IP decoder card.
constexpr int kDecoderCardKind = 14;

// The processor types whose scenes are windows of a wall, and those whose scenes the audio
// bound to the video follows.
bool SavesWindowsByGroup(int type)
{
    return type == 2 || type == 4;
}

// Type 5 is here but not in SavesWindowsByGroup: its scenes are replayed as routes by
// SwitchOutput, and its saves and calls on the processor name no screen group.
bool FollowsAudio(int type)
{
    return type == 2 || type == 4 || type == 5;
}

tagSceneGroup HeaderOf(const tagPanelConfig& panel, int sceneId, const QString& name)
{
    tagSceneGroup h;
    h.no = sceneId;
    h.name = name;
    h.rowcount = panel.nRows;
    h.columncount = panel.nCols;
    h.HResolute = panel.nUnitWidth;
    h.VResolute = panel.nUnitHeight;
    h.HGapPixsel = panel.nGapH;
    h.VGapPixsel = panel.nGapV;
    // A fresh header starts with valid 0, which means that the scene does not hold the group.
    h.valid = 1;
    h.OutputType = panel.nOutputType;
    h.Refresh = panel.nResolutionParam;
    return h;
}

// A window as a scene keeps it, its second rectangle the wall rectangle; a physical output of
// the current group with the window's number lends its size.
tagSceneWindow SceneWindowOf(const tagWallWindow& w, int panel)
{
    // The input channel, group and camera ids are not set here and stay 0; SaveWindowsAsScene
    // fills them in afterwards.
    tagSceneWindow s;
    s.nPos = w.nPos;
    s.signalsource = w.nSource;
    s.sub_signal = w.nCutMode;
    s.mediatype = w.nKind;
    // Both rectangles start as the same wall pixels. The second one is ordered x0 left, x1 right,
    // y0 top, y1 bottom, and SaveWindowsAsScene later replaces it with screen positions.
    s.RealDataLeft = s.x0 = w.rcWall.left;
    s.RealDataRight = s.x1 = w.rcWall.right;
    s.RealDataTop = s.y0 = w.rcWall.top;
    s.RealDataBottom = s.y1 = w.rcWall.bottom;
    s.src_hstart = w.rcSourceCut[0];
    s.src_hsize = w.rcSourceCut[1];
    s.src_vstart = w.rcSourceCut[2];
    s.src_vsize = w.rcSourceCut[3];
    s.LockStatus = w.bLocked;
    for (int c = 0; c < 9; ++c)
        s.Platform_CameraName[c] = w.nCellCamera[c];
    tagPhyOutput phy;
    // Without a matching output the resolution and the output channel stay 0.
    if (CMixMatrixStore::GetInstance().FindPhyOutput(panel, w.nPos, &phy)) {
        s.ResolutionH = phy.res.nDeLength;
        s.ResolutionV = phy.res.nDeHeight;
        s.MixOutputChannelID = w.nPos;
    }
    return s;
}

// The steady clock keeps the measured time right when the system clock is set meanwhile.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int CSceneTransfer::SaveSceneToDevice(int sceneId, const QString& name, int* outId, int isNew, int group)
{
    // Tells the device only: the windows reach the scene file through SaveWallScene,
    // SaveGroupScene or SaveSceneOfGroup, which the caller runs separately.
    ISceneDeviceContext& c = m_context;
    if (c.UpperPlatformMode()) {
        const std::string narrow = WideToAnsi(name);
        int id = sceneId;
        const int result = isNew ? ClientSDK::client_save_scene(c.SdkHandle(), c.ProcessorId(), c.CurrentPanel(), id,
                                                                 narrow.c_str())
                                 : ClientSDK::client_update_scene(c.SdkHandle(), c.ProcessorId(), c.CurrentPanel(),
                                                                   id, narrow.c_str());
        if (!c.CheckSdkResult(result))
            return 0;
        if (outId)
            *outId = id;
        c.SaveMatrixLayout(sceneId);
        return 1;
    }

    CSceneStore& store = c.Store();
    // Checked before anything is sent, since the store refuses the same ids. The platform path
    // above does not pass this check.
    if (sceneId < 1 || sceneId > CSceneStore::kMaxSceneId)
        return 0;
    const int type = c.ProcessorType();
    // With the default count of 40, scene 40 is saved on the processor as index 39, while scene 41
    // skips this block and goes on to the audio, decoder and layout steps.
    if (sceneId <= store.GetDeviceSceneCount()) {
        const long h = c.DeviceHandle();
        // The group whose windows the wall shows keeps them as its scene, or the group named.
        const int keeping = group >= 0 ? group : c.GroupShown(c.CurrentPanel()).Index();
        const int saved = store.IsGroupSceneSupported() && SavesWindowsByGroup(type)
                              ? HT_SaveSceneByScrGroupID(h, sceneId - 1, keeping)
                              : HT_SaveScene(h, sceneId - 1);
        // Leaving here keeps the matrix scene, the audio, the IP devices and the layout as they
        // were when the processor refused the scene.
        if (!saved)
            return 0;
        c.SaveMatrixScene(sceneId);
    }
    WriteLog(GetLogDir(), 0, "保存场景ID=%d", sceneId);
    // The 1 passed here and to SendSceneToIpDevices marks a save; CallScene passes 0 to both.
    if (FollowsAudio(type))
        c.SyncAudioScene(1, sceneId);
    if (!c.DecoderUseI2C())
        c.SendSceneToIpDevices(sceneId - 1, 1);
    c.SaveMatrixLayout(sceneId);
    return 1;
}

int CSceneTransfer::SaveWallScene(int group, int sceneId, const QString& name, int /*processorType*/)
{
    ISceneDeviceContext& c = m_context;
    if (c.UpperPlatformMode())
        return 1;
    CSceneStore& store = c.Store();
    // With group scenes the loop runs once, for the given group. Otherwise it runs over groups 0
    // to 3 and the group argument has no effect.
    const int first = store.IsGroupSceneSupported() ? group : 0;
    const int last = store.IsGroupSceneSupported() ? group : 3;
    for (int g = first; g <= last; ++g) {
        std::vector<tagSceneWindow> windows;
        for (const tagWallWindow& w : c.GroupWindows(g))
            windows.push_back(SceneWindowOf(w, c.CurrentPanel()));
        // Each pass replaces one group's keys and leaves the others, so the groups of a scene can
        // be stored one after another under the same id.
        store.SaveSceneGroup(c.ProcessorType(), g, HeaderOf(c.PanelConfig(g), sceneId, name), windows);
    }
    // This 0 is the normal end and no sign of failure; 1 is returned in upper-platform mode, where
    // nothing is stored.
    return 0;
}

int CSceneTransfer::SaveSceneOfGroup(ScreenGroup group, int sceneId, const QString& name, int processorType)
{
    const int wall = m_context.CurrentPanel();
    if (m_context.GroupShown(wall) == group)
        return SaveGroupScene(wall, sceneId, name, processorType);
    // Another group came onto the wall meanwhile (a peer's call): the group's record holds its
    // windows as the processor was last read, laid out on no wall of this group.
    return SaveWindowsAsScene(group.Index(), m_context.WindowsOfGroup(group), false, sceneId, name, processorType);
}

int CSceneTransfer::SaveGroupScene(int panel, int sceneId, const QString& name, int processorType)
{
    // The windows the panel's wall shows, as the scene of the group it shows them of (on the
    // simulated matrix a wall may show another group's), as the processor's save keeps them.
    const int group = m_context.GroupShown(panel).Index();
    // A panel that shows its own group already has window pixels in that group's layout. When it
    // shows another group, the pixels belong to the wrong wall and are worked out anew from the
    // covered screens.
    return SaveWindowsAsScene(group, m_context.GroupWindows(panel), group == panel, sceneId, name, processorType);
}

int CSceneTransfer::SaveWindowsAsScene(int group, const std::vector<tagWallWindow>& list, bool bOwnLayout, int sceneId,
                                       const QString& name, int processorType)
{
    ISceneDeviceContext& c = m_context;
    const tagPanelConfig cfg = c.PanelConfig(group);
    const CMixMatrixStore& mix = CMixMatrixStore::GetInstance();
    // Read once before the loop and searched for every window; the list stays empty for types
    // other than 5.
    std::vector<tagPhyOutput> outputs;
    if (processorType == 5)
        mix.GetPhyOutputs(c.ControllerIndex(), &outputs);

    std::vector<tagSceneWindow> windows;
    for (const tagWallWindow& w : list) {
        tagSceneWindow s = SceneWindowOf(w, c.CurrentPanel());
        // A group scene keeps the screens the window covers as its second rectangle.
        s.x0 = w.unitSpan[0];
        // unitSpan holds left, top, right, bottom, while the stored fields are declared left,
        // right, top, bottom, so the indexes must not be copied straight across.
        s.y0 = w.unitSpan[1];
        s.x1 = w.unitSpan[2];
        s.y1 = w.unitSpan[3];
        if (!bOwnLayout) {
            // In the group's own wall pixels: those screens of its layout.
            s.RealDataLeft = s.x0 * cfg.nUnitWidth;
            s.RealDataTop = s.y0 * cfg.nUnitHeight;
            // The last screen is included, hence the + 1, and the edge is the last pixel inside
            // it, hence the - 1. A window over columns 1 to 2 of 1024-pixel screens runs from 1 *
            // 1024 = 1024 to 3 * 1024 - 1 = 3071.
            s.RealDataRight = (s.x1 + 1) * cfg.nUnitWidth - 1;
            s.RealDataBottom = (s.y1 + 1) * cfg.nUnitHeight - 1;
        }
        s.MixInputChannelID = w.nSignalId;
        s.GroupID = w.nCameraParam;
        s.CameraID = w.nCameraId;
        tagMixOutput logical;
        // For type 5 the window number is a logical output. The scene keeps the physical channel
        // behind it, because ReopenSceneWindows later switches that channel. If no logical output
        // is found, the values from SceneWindowOf stay.
        if (processorType == 5 && mix.FindLogicalOutput(c.ControllerIndex(), w.nPos, &logical)) {
            s.MixOutputChannelID = logical.nPhysical;
            for (const tagPhyOutput& phy : outputs) {
                if (phy.res.nChannel == logical.nPhysical) {
                    s.ResolutionH = phy.res.nDeLength;
                    s.ResolutionV = phy.res.nDeHeight;
                    break;
                }
            }
        }
        windows.push_back(s);
    }
    CSceneStore& store = c.Store();
    // A scene its file did not take was put back and told: it has no background to keep either.
    if (!store.SaveSceneGroup(c.ProcessorType(), group, HeaderOf(cfg, sceneId, name), windows))
        return 0;
    // Comes after the windows because it adds the wall timing to the same scene file, where
    // ReplayBackground finds it. Its result does not change the outcome: a processor that does not
    // answer leaves a saved scene without timing.
    store.SaveBackground(c.DeviceHandle(), c.ProcessorType(), group, sceneId);
    return 1;
}

int CSceneTransfer::SaveOutputChannelScene(int sceneId, const QString& name, int processorType)
{
    CSceneStore& store = m_context.Store();
    const QString draft = store.GetFolder() + QStringLiteral("%1.Layouts.ini").arg(sceneId);
    const QString scene = store.ScenePath(sceneId);
    bool written = false;
    {
        // The draft holds this scene alone, whatever an interrupted save left in it.
        platform::ProfileBatch batch(draft);
        platform::DeletePrivateProfileSection(QStringLiteral("Setting"), draft);
        platform::DeletePrivateProfileSection(QStringLiteral("SceneInfo"), draft);
        platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("no"), QString::number(sceneId), draft);
        platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("name"), name, draft);
        platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("ControlType"),
                                            QString::number(processorType), draft);
        // One key per output: output 3 fed from input 7 with state 1 becomes "3=7,1".
        for (const tagCrosspoint& route : m_context.OutputChannelRoutes())
            platform::WritePrivateProfileString(QStringLiteral("SceneInfo"), QString::number(route.nOutput),
                                                QStringLiteral("%1,%2").arg(route.nInput).arg(route.nState), draft);
        // The writes above are gathered in the batch, and the inner block ends it before the draft
        // is read back.
        written = batch.Commit();
    }
    // The scene file is replaced in one step, so a failed write leaves the old scene whole.
    bool read = false;
    // A failed commit skips the read and leaves read false, so the empty byte array can never
    // replace the scene file.
    const QByteArray bytes = written ? platform::ReadFileBytes(draft, &read) : QByteArray();
    const bool replaced = read && platform::WriteFileAtomic(scene, bytes);
    // The draft is removed on success and on failure alike; only the scene file remains.
    QFile::remove(platform::NativePath(draft));
    if (!replaced) {
        WriteLog(GetLogDir(), 0, "场景文件未写入: %s (%s)", qUtf8Printable(scene), qUtf8Printable(platform::LastFileError()));
        // The file keeps the scene it held, and the program holds no other.
        NotifyStoreEditPutBack(scene);
        return 0;
    }
    NotifyStoreLoadedOrSaved(scene);
    return 1;
}

// The name goes on as UTF-8 here, whereas the platform calls in this class take the text from
// WideToAnsi.
int CSceneTransfer::SaveSdiScene(int sceneId, const QString& name)
{
    return m_context.SaveSdiScene(sceneId, WideToUtf8(name));
}

int CSceneTransfer::CallScene(int group, int sceneId, bool* pUnanswered)
{
    if (pUnanswered)
        *pUnanswered = false;
    ISceneDeviceContext& c = m_context;
    if (c.UpperPlatformMode()) {
        const int result = ClientSDK::client_call_scene(c.SdkHandle(), c.ProcessorId(), group, sceneId);
        if (result != 0)
            return 0;
        c.SetPlatformCurrentScene(group, sceneId);
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    CSceneStore& store = c.Store();
    const long h = c.DeviceHandle();
    // Ids above the processor's count are held by this client only, so they have to be rebuilt
    // from the scene file.
    const bool pcScene = sceneId > store.GetDeviceSceneCount();
    int result = 0;
    if (pcScene) {
        // The stored wall timing goes out before the windows are reset and opened. Its result is
        // not used, as a scene without stored timing can still be replayed.
        store.ReplayBackground(h, group, sceneId);
        store.SetCurrentScene(group, sceneId);
        // The windows are reset and replayed below; whether they all came back decides.
        const int reset = HT_ResetAllWindows(h, group);
        // Read before the replay, since each window opened there is a newer call and would replace
        // the answer state of the reset.
        const bool resetUnanswered = !reset && contrl::LastCallUnanswered(h);
        // ReopenSceneWindows takes an index and adds the 1 back: scene 41 is passed as 40 and
        // looked up as 41. The replay runs even after a failed reset, but the result is then 0.
        const int reopened = ReopenSceneWindows(group, sceneId - 1);
        result = reset && reopened ? 1 : 0;
        if (!result && pUnanswered)
            *pUnanswered = resetUnanswered || contrl::LastCallUnanswered(h);
    } else {
        result = store.IsGroupSceneSupported() && SavesWindowsByGroup(c.ProcessorType())
                     ? HT_CallSceneByScrGroupID(h, sceneId - 1, group)
                     : HT_CallScene(h, sceneId - 1);
        result = result ? 1 : 0;
        // Taken now: the follow-up calls below go out on the same thread, and once the library's
        // reconnect has brought the link back they are answered, which would hide that nobody
        // answered this one.
        if (!result && pUnanswered)
            *pUnanswered = contrl::LastCallUnanswered(h);
        // Unlike the replay above, which sets the current scene before its outcome is known, this
        // path moves the matrix and the current scene only when the processor accepted the call.
        if (result) {
            c.CallMatrixScene(sceneId);
            store.SetCurrentScene(group, sceneId);
        }
    }
    if (result)
        WriteLog(GetLogDir(), 0, "调取场景ID=%d,成功", sceneId - 1);
    else
        WriteLog(GetLogDir(), 0, "调取场景ID=%d,失败", sceneId - 1);

    // The decoder and audio steps also run after a failed call; they cannot change the result,
    // which is already settled.
    if (!c.DecoderUseI2C() && c.CallDecoderScene()) {
        c.SendSceneToIpDevices(sceneId - 1, 0);
        c.RefreshDecoderCards();
    }
    c.SyncAudioScene(0, sceneId);
    qCDebug(lcScenes, "calling the scene took %.2f s", SecondsSince(start));
    return result;
}

int CSceneTransfer::ReopenSceneWindows(int group, int sceneIndex)
{
    ISceneDeviceContext& c = m_context;
    tagSceneGroup header;
    header.no = sceneIndex + 1;
    std::vector<tagSceneWindow> windows;
    // A scene that does not hold the group has nothing to open, which counts as success, so after
    // a good reset CallScene reports the empty wall as called.
    if (!c.Store().GetSceneGroup(group, &header, &windows))
        return 1;
    c.BeginProgress(static_cast<int>(windows.size()));
    const long h = c.DeviceHandle();
    const int type = c.ProcessorType();
    int allOpened = 1;
    for (const tagSceneWindow& w : windows) {
        // Starts as opened, so a window of a processor type handled by neither branch sends
        // nothing and does not fail the scene.
        int opened = 1;
        if (type == 4 || type == 2) {
            tagWINCONTEXT context;
            context.nInput = w.signalsource;
            context.nGroup = group;
            context.nWindowId = w.nPos;
            context.nSrcX = w.src_hstart;
            context.nSrcWidth = w.src_hsize;
            context.nSrcY = w.src_vstart;
            context.nSrcHeight = w.src_vsize;
            // Type 4 places windows by wall pixels. Type 2 takes the second rectangle, in which a
            // scene stored by SaveWindowsAsScene keeps the first and last screen covered, counted
            // from 0.
            if (type == 4) {
                context.nLeft = w.RealDataLeft;
                context.nTop = w.RealDataTop;
                context.nRight = w.RealDataRight;
                context.nBottom = w.RealDataBottom;
            } else {
                context.nLeft = w.x0;
                context.nTop = w.y0;
                context.nRight = w.x1;
                context.nBottom = w.y1;
            }
            opened = HT_OpenWindow(h, &context);
        } else if (type == 5) {
            tagSWITCH_CHANNEL channel;
            channel.nOutput = w.MixOutputChannelID;
            channel.nInput = w.MixInputChannelID;
            opened = CMixMatrixStore::GetInstance().SwitchOutput(h, channel);
        }
        // A window that fails stays missing; the others still come back.
        if (!opened)
            allOpened = 0;
        // Failed windows count as well, so the progress reaches the number of windows it was begun
        // with.
        c.StepProgress();
    }
    return allOpened;
}

int CSceneTransfer::SaveSchemeToDevice(int sceneId, int schemeId, const QString& name, int* outId, int isNew)
{
    ISceneDeviceContext& c = m_context;
    if (!c.UpperPlatformMode())
        return 0;
    const std::string narrow = WideToAnsi(name);
    // A new scheme of scene 3 is proposed id 2. An update never changes this variable, so *outId
    // then gets schemeId back.
    int scheme = isNew ? sceneId - 1 : schemeId;
    const int result = isNew ? ClientSDK::client_save_scheme(c.SdkHandle(), c.ProcessorId(), c.CurrentPanel(), sceneId,
                                                              narrow.c_str(), scheme)
                             : ClientSDK::client_update_scheme(c.SdkHandle(), c.ProcessorId(), sceneId, schemeId,
                                                                narrow.c_str());
    if (!c.CheckSdkResult(result))
        return 0;
    if (outId)
        *outId = scheme;
    // Passing CheckSdkResult is not enough for a 1; the platform's own result must be zero too.
    return result == 0 ? 1 : 0;
}

int CSceneTransfer::CallScheme(int wall, int sceneId, int schemeId)
{
    ISceneDeviceContext& c = m_context;
    int called = 0;
    if (c.UpperPlatformMode())
        called = ClientSDK::client_call_scheme(c.SdkHandle(), c.ProcessorId(), wall, sceneId, schemeId) == 0 ? 1 : 0;
    // Outside the condition on purpose: the cards are read anew after a refused call and in direct
    // mode as well.
    c.RefreshPlatformCards();
    return called;
}

void CSceneTransfer::RefreshCardAudio(int group)
{
    ISceneDeviceContext& c = m_context;
    const ISceneDeviceContext::AudioMode mode = c.CardAudioMode();
    if (mode == ISceneDeviceContext::AudioManual)
        return;
    // Emptied only after the manual mode has returned, so slots set by hand are kept. In the
    // automatic modes a group without decoder-card windows leaves the wall's slots empty.
    CAudioNameLists::GetInstance().ClearWall(c.SdkHandle(), c.ProcessorId(), c.CurrentPanel());
    std::set<int> seen;
    for (const tagWallWindow& w : c.GroupWindows(group)) {
        if (w.nKind != kDecoderCardKind)
            continue;
        if (mode == ISceneDeviceContext::AudioSingleChannel) {
            // The first decoder-card window alone is heard.
            AddAudioOfCard(group, w.nSource);
            // Returns even when AddAudioOfCard added nothing, so a later decoder window never
            // takes the place of the first.
            return;
        }
        // Several windows may show the same card: sources 3, 3, 5 give one entry for card 3 and
        // one for card 5.
        if (seen.count(w.nSource))
            continue;
        if (static_cast<int>(seen.size()) == CAudioNameLists::kSlots)
            return;
        // Counted before the entry is made, so a card that AddAudioOfCard passes over still uses
        // up one of the kSlots places.
        seen.insert(w.nSource);
        AddAudioOfCard(group, w.nSource);
    }
}

void CSceneTransfer::AddAudioOfCard(int group, int card)
{
    ISceneDeviceContext& c = m_context;
    if (!c.PlatformListsCard(card))
        return;
    const CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    int camera = 0;
    std::string name;
    tagCameraNodeInfo leaf;
    // Each lookup needs the one before it: picture 0 of the card gives the camera id, the id gives
    // the name, and the name must be a leaf of the camera tree. The leaf's contents are not used,
    // only that it exists; any miss adds no entry.
    if (!index->GetChannelCamera(c.PlatformDeviceIndex(), card, 0, &camera) || !index->GetNameById(camera, &name) ||
        !index->FindLeafByName(name, &leaf))
        return;
    c.AddCardAudio(group, card, name);
}
