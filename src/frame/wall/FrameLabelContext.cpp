/*
 * Collects the names, routes and sizes that labels show, taking them from the program's stores,
 * the matrix manager, the local platform and the main frame. Lookups that can fail return a bool,
 * and those that read into a local record first write the caller's variable only on success.
 * Nothing is cached, so each call reflects the present state. The output and mix lookups use
 * CurrentController(), so their answers change with the selected device.
 */
#include "frame/wall/FrameLabelContext.h"

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/InputTable.h"
#include "app/Language.h"
#include "app/MixMatrixStore.h"
#include "app/PlatformSources.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "cameras/LocalPlatform.h"
#include "frame/MainFrame.h"
#include "matrix/MatrixManager.h"

int CFrameLabelContext::Language() const
{
    return GetLanguageIndex();
}

int CFrameLabelContext::CurrentController() const
{
    return CDeviceList::GetInstance().GetCurrentIndex();
}

QString CFrameLabelContext::String(unsigned id) const
{
    QString text;
    LoadLanguageString(text, id);
    return text;
}

bool CFrameLabelContext::WindowName(int panel, int window, QString& out) const
{
    tagWindowName name;
    if (!CSignalSourceStore::GetInstance().FindWindowName(panel, window, &name))
        return false;
    out = name.strName;
    return true;
}

bool CFrameLabelContext::SourceName(int list, int language, int channel, QString& out) const
{
    // The platform's own name of the card comes first.
    if (theApp.g_PlatformLogin.nEnable == 1 && GetClientCardName(channel, &out))
        return true;
    // Also the fallback when the platform is enabled but has no name for this channel. The list
    // number is handed to the store as its controller argument.
    return CSignalSourceStore::GetInstance().GetSourceName(list, language, channel, &out) != 0;
}

int CFrameLabelContext::InputTableValue(int channel) const
{
    // Starts at 1 because the lookup's result is not tested: if GetValue leaves the variable
    // alone, 1 is the answer.
    int value = 1;
    CInputTable::GetInstance().GetValue(channel, &value);
    return value;
}

bool CFrameLabelContext::MatrixInputLabel(int input, int subInput, int language, QString& matrixName,
                                          int& matrixInput, QString& channelName) const
{
    return CMatrixManager::GetInstance().GetInputLabel(input, subInput, language, matrixName, &matrixInput,
                                                       channelName) != 0;
}

bool CFrameLabelContext::RouteOfControllerInput(int input, int subInput, int& matrix, int& matrixInput,
                                                int& matrixOutput) const
{
    return CMatrixManager::GetInstance().GetRouteOfControllerInput(input, subInput, &matrix, &matrixInput,
                                                                   &matrixOutput) != 0;
}

bool CFrameLabelContext::CutModeName(int input, int mode, QString& out) const
{
    const CMainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    // Looks the input up with find(), since operator[] would add an empty entry for an unknown
    // input and is not available on a const map.
    const auto entry = frame->m_mapInputCards[0].find(input);
    if (entry == frame->m_mapInputCards[0].end())
        return false;
    for (const tagSignalMode& m : entry->second.vecModes) {
        // Modes are matched by id, not by position. With ids 1 and 3, mode 3 gives the second
        // entry's name and mode 2 ends in false with out unchanged.
        if (m.id == mode) {
            out = FixedText(m.name);
            return true;
        }
    }
    return false;
}

bool CFrameLabelContext::ChannelCamera(int input, int picture, QString& name) const
{
    tagCameraInfo camera;
    // The camera is fetched into a local record, so name keeps its old text if the picture has no
    // camera.
    if (!CLocalPlatform::GetInstance()->GetChannelCamera(input, picture, camera))
        return false;
    name = QString::fromStdWString(camera.strName);
    return true;
}

bool CFrameLabelContext::PhysicalOutputSize(int output, int& width, int& height) const
{
    tagPhyOutput record;
    // The output number is searched among the current controller's records. If there is no such
    // record, width and height stay as the caller set them, so the result must be tested before
    // they are used.
    if (!CMixMatrixStore::GetInstance().FindPhyOutput(CurrentController(), output, &record))
        return false;
    width = record.res.nDeLength;
    height = record.res.nDeHeight;
    return true;
}

bool CFrameLabelContext::MixOutputText(int output, int language, QString& out) const
{
    // The store takes the language after the output pointer, the reverse of this method's order,
    // so the arguments cannot simply be passed through in sequence.
    return CSignalSourceStore::GetInstance().GetMixOutputText(CurrentController(), output, &out, language) != 0;
}

bool CFrameLabelContext::MixSourceText(int signal, int language, QString& out) const
{
    return CSignalSourceStore::GetInstance().GetMixSourceText(CurrentController(), signal, &out, language) != 0;
}

bool CFrameLabelContext::WallChannelNames(int wall, int screen, tagNameSet& out) const
{
    return CSignalSourceStore::GetInstance().GetWallChannelRecord(wall, screen, &out) != 0;
}

bool CFrameLabelContext::MatrixName(int matrix, QString& out) const
{
    tagMatrixKindInfo info;
    // The name is converted from the record's fixed-size field after the lookup succeeds; for an
    // unknown matrix out is left alone.
    if (!CMatrixManager::GetInstance().GetKindInfo(matrix, &info))
        return false;
    out = FixedText(info.szName);
    return true;
}
