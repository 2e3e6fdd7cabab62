// Loading a controller's matrices: the plug-in library's records, the link flags of the
// controller's setting.ini and its route document.
#include "matrix/MatrixManager.h"
#include "matrix/MatrixRouteDocument.h"

#include "app/DeviceList.h"
#include "app/Helpers.h"
#include "app/TessalyApp.h"
#include "devices/deviceex/DeviceEx.h"
#include "platform/Profile.h"

#include <set>
#include <utility>

namespace {

constexpr int kMaxMatrixId = 6;
constexpr int kDefaultChannels = 256;
// The default input-channel names by language; %1 is the channel.
const char16_t* const kChannelNames[kNameLanguageCount] = {
    u"输入通道%1", u"輸入通道%1", u"Input %1", u"de Entrada %1", u"매트릭스입력 %1", u"входом матрицы %1",
};

}  // namespace

using matrixdoc::ForEachListed;

void CMatrixManager::SetControllerPaths(QString folder, int controller)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const QString config = folder + QStringLiteral("Controllers\\%1\\Config\\").arg(controller);
    strRoutePath = config + QStringLiteral("Matrix-Route.xml");
    strSettingPath = config + QStringLiteral("setting.ini");
    m_strFolder = folder;
    m_nController = controller;
}

// The layouts and their names follow the controller whose routes the manager holds: a copy taken
// of one controller's route document must not land in another's folder.
QString CMatrixManager::ControllerFolder() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_nController > 0)
        return QStringLiteral("%1Controllers/%2/").arg(m_strFolder).arg(m_nController);
    return QStringLiteral("%1Controllers/%2/").arg(theApp.g_strAppDir).arg(CDeviceList::GetInstance().GetCurrentIndex());
}

int CMatrixManager::Reload()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    LoadDeviceRecords();
    return ReadRouteDocument();
}

void CMatrixManager::LoadDeviceRecords()
{
    MATRIX_GetFactoryRes(vecFactories);
    LoadLinkFlags();
}

void CMatrixManager::LoadLinkFlags()
{
    for (int id = 1; id <= kMaxMatrixId; ++id) {
        const QString section = QStringLiteral("Matrix-%1").arg(id);
        tagMatrixLinkFlags& flags = mapLinkFlags[id];
        flags.bLoopThrough = platform::GetPrivateProfileInt(section, QStringLiteral("CLS_LINK"), 0, strSettingPath);
        flags.bUsePlugin = platform::GetPrivateProfileInt(section, QStringLiteral("HexProType"), 1, strSettingPath);
    }
}

void CMatrixManager::ResetMatrixNames()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The texts are made once: a reload of every controller would otherwise format 9,216 names.
    static const std::map<int, tagMatrixChannelName> defaults = [] {
        std::map<int, tagMatrixChannelName> channels;
        for (int channel = 1; channel <= kDefaultChannels; ++channel) {
            tagMatrixChannelName& names = channels[channel];
            for (int language = 0; language < kNameLanguageCount; ++language)
                names.SetText(language, QString::fromUtf16(kChannelNames[language]).arg(channel));
        }
        return channels;
    }();
    mapMatrixNames.clear();
    for (int id = 1; id <= kMaxMatrixId; ++id) {
        tagMatrixKindInfo& kind = mapMatrixNames[id];
        kind.nMatrixId = id;
        kind.mapChannelNames = defaults;
    }
}

int CMatrixManager::ReadRouteDocument()
{
    ResetMatrixNames();
    // Whatever the document holds, nothing of the controller loaded before may stay in force: its
    // cabling would label windows and switch matrices of this one.
    mapLogToPhy.clear();
    mapRoutes.clear();
    mapWiring.clear();
    if (!m_routeFile.Load(docRoutes, strRoutePath))
        return 0;
    const TiXmlElement* root = docRoutes.FirstChildElement(matrixdoc::kRoot);
    if (!root)
        return 1;
    ReadNames(root);
    ReadChannelMap(root);
    ReadWiringAndRoutes(root);
    return 1;
}

// An element without a number it needs is skipped: reading it as 0 would name, map or cable
// some other channel.
void CMatrixManager::ReadNames(const TiXmlElement* root)
{
    for (const TiXmlElement* m = root->FirstChildElement("matrix"); m; m = m->NextSiblingElement("matrix")) {
        int id = 0;
        if (!QueryDecimalAttribute(m, "id", &id))
            continue;
        tagMatrixKindInfo& kind = mapMatrixNames[id];
        kind.nMatrixId = id;
        SetFixedText(kind.szName, Utf8ToWide(m->Attribute("name")));
        ForEachListed(m, "channel", [&kind](const TiXmlElement* c) {
            const char* name = c->Attribute("name");
            int channel = 0;
            if (!name || !QueryDecimalAttribute(c, "id", &channel))
                return;
            // Only channels the table has are named: one beyond them comes with SetChannelInfo.
            const auto it = kind.mapChannelNames.find(channel);
            if (it != kind.mapChannelNames.end())
                it->second.SetAll(Utf8ToWide(name));
        });
    }
}

void CMatrixManager::ReadChannelMap(const TiXmlElement* root)
{
    ForEachListed(root->FirstChildElement("matrix_log_phy"), "logch", [this](const TiXmlElement* e) {
        int id = 0, logical = 0, physical = 0;
        if (QueryDecimalAttribute(e, "matrixId", &id) && QueryDecimalAttribute(e, "matrixLogId", &logical) &&
            QueryDecimalAttribute(e, "matrixPhyId", &physical))
            mapLogToPhy[id][logical] = physical;
    });
}

void CMatrixManager::ReadWiringAndRoutes(const TiXmlElement* root, bool keepUnwired)
{
    const TiXmlElement* routeMap = root->FirstChildElement("RouteMap");
    ForEachListed(matrixdoc::Child(routeMap, {"MatrixOutput2CTLInput", "ctrl"}), "channel",
                  [this](const TiXmlElement* c) {
                      int input = 0, output = 0, id = 0, sub = 0;
                      if (!QueryDecimalAttribute(c, "ctl_input_id", &input) ||
                          !QueryDecimalAttribute(c, "matrix_output_id", &output) ||
                          !QueryDecimalAttribute(c, "matrix_id", &id))
                          return;
                      QueryDecimalAttribute(c, "input_sub_id", &sub);
                      if (input > 0)
                          mapWiring[WiringKey(input, sub)] = {id, output};
                  });

    // A route is restored only where its output reaches the processor: the others would be
    // stale by the time anything shows them. A layout re-applied to its matrix keeps them all.
    std::set<std::pair<int, int>> wired;
    for (const auto& [key, w] : mapWiring)
        wired.emplace(w.nMatrixId, w.nMatrixOutput);
    const TiXmlElement* matrixMap = matrixdoc::Child(routeMap, {"MatrixMap"});
    for (const TiXmlElement* m = matrixMap ? matrixMap->FirstChildElement("matrix") : nullptr; m;
         m = m->NextSiblingElement("matrix")) {
        int id = 0;
        if (!QueryDecimalAttribute(m, "id", &id))
            continue;
        std::map<int, int> kept;
        ForEachListed(m, "channel", [&](const TiXmlElement* c) {
            int input = 0, output = 0;
            if (QueryDecimalAttribute(c, "input_id", &input) && QueryDecimalAttribute(c, "output_id", &output) &&
                input >= 1 && (keepUnwired ? output >= 1 : wired.count({id, output}) > 0))
                kept[output] = input;
        });
        if (!kept.empty())
            mapRoutes[id] = std::move(kept);
    }
}
