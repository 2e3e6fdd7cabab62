// The matrix manager's controller files and the plug-in library's matrix records.
#include "matrix/MatrixManager.h"

#include "devices/deviceex/DeviceEx.h"

namespace {

constexpr int kMaxMatrixId = 6;
constexpr int kDefaultChannels = 256;
// The default input-channel names by language; %1 is the channel.
const char16_t* const kChannelNames[kNameLanguageCount] = {
    u"输入通道%1", u"輸入通道%1", u"Input %1", u"de Entrada %1", u"매트릭스입력 %1", u"входом матрицы %1",
};

// The records in use of the first factory, in list order.
std::vector<const tagMatrixInfo*> RecordsInUse(const std::vector<tagMatrixFactoryRes>& factories)
{
    std::vector<const tagMatrixInfo*> records;
    if (factories.empty())
        return records;
    for (const tagMatrixInfo& m : factories.front().vecMatrix)
        if (m.bEnable)
            records.push_back(&m);
    return records;
}

}  // namespace

void CMatrixManager::SetControllerPaths(QString folder, int controller)
{
    const QString config = folder + QStringLiteral("Controllers\\%1\\Config\\").arg(controller);
    strRoutePath = config + QStringLiteral("Matrix-Route.xml");
    strSettingPath = config + QStringLiteral("setting.ini");
}

int CMatrixManager::Reload()
{
    MATRIX_GetFactoryRes(vecFactories);
    ResetMatrixNames();
    // The route document is not read yet: no names, wiring or routes come from it.
    return 0;
}

void CMatrixManager::ResetMatrixNames()
{
    mapMatrixNames.clear();
    for (int id = 1; id <= kMaxMatrixId; ++id) {
        tagMatrixKindInfo& kind = mapMatrixNames[id];
        kind.nMatrixId = id;
        for (int channel = 1; channel <= kDefaultChannels; ++channel) {
            tagNameSet& names = kind.mapChannelNames[channel];
            for (int language = 0; language < kNameLanguageCount; ++language)
                names.SetText(language, QString::fromUtf16(kChannelNames[language]).arg(channel));
        }
    }
}

int CMatrixManager::GetMatrixCount() const
{
    return static_cast<int>(RecordsInUse(vecFactories).size());
}

int CMatrixManager::GetMatrixAt(int index, tagMatrixInfo* out, tagMatrixKindInfo* outNames) const
{
    const std::vector<const tagMatrixInfo*> records = RecordsInUse(vecFactories);
    if (index < 0 || index >= static_cast<int>(records.size()))
        return 0;
    if (out)
        *out = *records[index];
    const int id = records[index]->nMatrixId;
    return id >= 1 && id <= kMaxMatrixId ? GetKindInfo(id, outNames) : 0;
}

int CMatrixManager::FindMatrixByKind(int matrixId, tagMatrixInfo* out, tagMatrixKindInfo* outNames) const
{
    if (!GetKindInfo(matrixId, outNames))
        return 0;
    for (const tagMatrixInfo* m : RecordsInUse(vecFactories)) {
        if (m->nMatrixId == matrixId) {
            if (out)
                *out = *m;
            return 1;
        }
    }
    return 0;
}
