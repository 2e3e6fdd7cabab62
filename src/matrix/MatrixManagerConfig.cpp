// The matrices of the current controller as the settings dialogs see them: the plug-in
// library's records, the names, the channel map and the wiring, and their edits.
#include "matrix/MatrixManager.h"
#include "matrix/MatrixRouteDocument.h"

#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExStore.h"
#include "platform/Files.h"
#include "platform/Profile.h"

#include <algorithm>
#include <iterator>

using matrixdoc::Append;
using matrixdoc::ForEachListed;

namespace {

// Ids run from 1 to 6. GetMatrixAt and the name edits check this range, while wiring and the link
// flags take an id as given.
constexpr int kMaxMatrixId = 6;

// Zero fails here too, and FindUnusedMatrixId treats it as no id at all.
bool IsMatrixId(int id)
{
    return id >= 1 && id <= kMaxMatrixId;
}

// The records in use of the first factory, in list order; none without a factory.
std::vector<const tagMatrixInfo*> RecordsInUse(const std::vector<tagMatrixFactoryRes>& factories)
{
    // The pointers lead into the factory's own vector, so callers hold m_lock while they use them
    // and copy a record before handing it out.
    std::vector<const tagMatrixInfo*> records;
    if (factories.empty())
        return records;
    for (const tagMatrixInfo& m : factories.front().vecMatrix)
        if (m.bEnable)
            records.push_back(&m);
    return records;
}

// Two enabled records may share an id; the one listed earlier wins. A disabled record is not
// found, even if its id matches.
const tagMatrixInfo* FirstInUse(const std::vector<tagMatrixFactoryRes>& factories, int matrixId)
{
    for (const tagMatrixInfo* m : RecordsInUse(factories))
        if (m->nMatrixId == matrixId)
            return m;
    return nullptr;
}

// The wiring key of a "channel" under "ctrl"; false for one without its processor input.
bool WiringKeyOf(const TiXmlElement* channel, int* key)
{
    int input = 0;
    int sub = 0;
    if (!QueryDecimalAttribute(channel, "ctl_input_id", &input))
        return false;
    // The sub input is optional, so the result is not looked at: an entry without it counts as sub
    // input 0.
    QueryDecimalAttribute(channel, "input_sub_id", &sub);
    *key = CMatrixManager::WiringKey(input, sub);
    return true;
}

}  // namespace

// ---- Queries ----

int CMatrixManager::GetMatrixCount() const
{
    // The mutex is recursive because these methods call one another under it: GetMatrixAt takes
    // it, then GetMatrixRecordAt and GetKindInfo take it again.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<int>(RecordsInUse(vecFactories).size());
}

// The index counts enabled records, not list positions: with records A, B (disabled) and C, index
// 1 gives C and index 2 gives 0. That lets a caller step the index up from 0 until the result is
// 0.
int CMatrixManager::GetMatrixRecordAt(int index, tagMatrixInfo* out) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const std::vector<const tagMatrixInfo*> records = RecordsInUse(vecFactories);
    if (index < 0 || index >= static_cast<int>(records.size()))
        return 0;
    if (out)
        *out = *records[index];
    return 1;
}

// A result of 0 has two meanings. With an index out of range nothing is written; with a record
// whose id is outside 1 to 6, or has no names entry, out has already been filled.
int CMatrixManager::GetMatrixAt(int index, tagMatrixInfo* out, tagMatrixKindInfo* outNames) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    tagMatrixInfo record;
    if (!GetMatrixRecordAt(index, &record))
        return 0;
    if (out)
        *out = record;
    return IsMatrixId(record.nMatrixId) ? GetKindInfo(record.nMatrixId, outNames) : 0;
}

// Needs both a names entry and an enabled record. The names are fetched first, so outNames may be
// filled although the call then returns 0 for want of a record.
int CMatrixManager::GetMatrixById(int matrixId, tagMatrixInfo* out, tagMatrixKindInfo* outNames) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!GetKindInfo(matrixId, outNames))
        return 0;
    const tagMatrixInfo* m = FirstInUse(vecFactories, matrixId);
    if (!m)
        return 0;
    if (out)
        *out = *m;
    return 1;
}

// Depends on the names map alone; whether the matrix is enabled plays no part. Pass a null out to
// ask just whether names are held.
int CMatrixManager::GetKindInfo(int matrixId, tagMatrixKindInfo* out) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = mapMatrixNames.find(matrixId);
    if (it == mapMatrixNames.end())
        return 0;
    if (out)
        *out = it->second;
    return 1;
}

// Unlike GetMatrixById this needs no names entry. The three outputs are optional and stay
// untouched when no enabled record has the id.
int CMatrixManager::GetMatrixSettings(int matrixId, tagMatrixInfo* out, int* outUsePlugin, int* outLoopThrough) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const tagMatrixInfo* m = FirstInUse(vecFactories, matrixId);
    if (!m)
        return 0;
    if (out)
        *out = *m;
    const auto flags = mapLinkFlags.find(matrixId);
    // Stands in for a matrix whose flags were never stored. It is a named local so that the
    // reference taken next stays valid to the end of the method.
    const tagMatrixLinkFlags none;
    const tagMatrixLinkFlags& f = flags == mapLinkFlags.end() ? none : flags->second;
    if (outUsePlugin)
        *outUsePlugin = f.bUsePlugin;
    if (outLoopThrough)
        *outLoopThrough = f.bLoopThrough;
    return 1;
}

// The search ends at the first disabled record, whatever its id. If that id is 0 the result is 0,
// even when a later disabled record has a usable one.
int CMatrixManager::FindUnusedMatrixId(int* out) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    *out = 0;
    if (vecFactories.empty())
        return 0;
    for (const tagMatrixInfo& m : vecFactories.front().vecMatrix) {
        if (!m.bEnable) {
            *out = m.nMatrixId;
            return m.nMatrixId != 0 ? 1 : 0;
        }
    }
    return 0;
}

// A channel without an entry maps to itself. If the matrix maps just 3 to 7, logical 3 gives 7 and
// logical 4 gives 4.
int CMatrixManager::LogicalToPhysical(int matrixId, int logical) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto matrix = mapLogToPhy.find(matrixId);
    if (matrix == mapLogToPhy.end())
        return logical;
    const auto channel = matrix->second.find(logical);
    return channel == matrix->second.end() ? logical : channel->second;
}

// On 0 the array keeps what the caller put there; on 1 it holds the matrix id, then the matrix
// output.
int CMatrixManager::GetWiring(int processorInput, int subInput, int out[2]) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = mapWiring.find(WiringKey(processorInput, subInput));
    if (it == mapWiring.end())
        return 0;
    out[0] = it->second.nMatrixId;
    out[1] = it->second.nMatrixOutput;
    return 1;
}

// Tells whether a matrix output already feeds a different processor input, which it then reports.
// The input being asked about is skipped, so keeping its present wiring is no conflict.
int CMatrixManager::FindOtherWiring(int processorInput, int subInput, int matrixId, int matrixOutput, int* outInput,
                                    int* outSub) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int own = WiringKey(processorInput, subInput);
    for (const auto& [key, w] : mapWiring) {
        // The key holds the sub input in its low eight bits and the processor input above them:
        // key 770 comes apart as input 770 >> 8 = 3 and sub input 770 & 255 = 2.
        if (key != own && w.nMatrixId == matrixId && w.nMatrixOutput == matrixOutput) {
            *outInput = key >> 8;
            *outSub = key & 255;
            return 1;
        }
    }
    return 0;
}

// ---- Edits ----

TiXmlElement* CMatrixManager::EditableRoot()
{
    // A document that already has the root is used as it stands; the skeleton below is built just
    // for one without it.
    if (TiXmlElement* root = docRoutes.FirstChildElement(matrixdoc::kRoot))
        return root;
    // Checked before anything is created, so that a damaged file does not get a fresh skeleton in
    // memory that would look like its content.
    if (m_routeFile.IsDamaged())
        return nullptr;
    // A file holding a declaration alone reads as it says; a missing or empty one as UTF-8.
    bool declared = false;
    // Must run before the root is created and the declaration inserted, since it asks what the
    // file itself brought along.
    for (const TiXmlNode* node = docRoutes.FirstChild(); node; node = node->NextSibling())
        declared = declared || node->ToDeclaration();
    bool created = false;
    TiXmlElement* root = EditableStoreRoot(docRoutes, matrixdoc::kRoot, &created);
    // Returns the root without adding the skeleton; it is null when the document belongs to
    // another root, which RouteNameFault reports as OtherRoot.
    if (!created)
        return root;
    if (!declared)
        docRoutes.InsertBeforeChild(docRoutes.FirstChild(), TiXmlDeclaration("1.0", "UTF-8", ""));
    // These are the paths the edits look up later: WiringList walks to "ctrl", and
    // SetMatrixNameAndOutputs to "MatrixMap".
    TiXmlElement* routeMap = Append(root, "RouteMap");
    Append(Append(routeMap, "MatrixOutput2CTLInput"), "ctrl");
    Append(routeMap, "MatrixMap");
    return root;
}

// The name setters call this before they touch memory or the document, so a refused name leaves
// both unchanged. Asking can still add the empty skeleton to docRoutes, in memory.
XmlStoreValueFault CMatrixManager::RouteNameFault(const QString& name)
{
    const XmlStoreValueFault why = CheckXmlStoreValue(docRoutes, WideToUtf8(name), false);
    // A file of another root is kept as it is: a name that could not go into it is refused before
    // anything changes. One that cannot be loaded refuses the save and tells so itself.
    if (why == XmlStoreValueFault::None && !m_routeFile.IsDamaged() && !EditableRoot())
        return XmlStoreValueFault::OtherRoot;
    return why;
}

// Callers hold m_lock. On null they skip the document but keep their change in mapWiring.
TiXmlElement* CMatrixManager::WiringList()
{
    return matrixdoc::Child(EditableRoot(), {"RouteMap", "MatrixOutput2CTLInput", "ctrl"});
}

void CMatrixManager::SaveRoutes()
{
    // A damaged document is refused here (and the refusal logged once); what changed in memory
    // stays for this run.
    m_routeFile.Save(docRoutes);
}

QString CMatrixManager::SettingPath() const
{
    // The path is a member that can be replaced, so the copy is made under the lock.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return strSettingPath;
}

// Returns false with notWritten naming the file that refused. An id that no factory lists still
// gets its flags written and returns true.
bool CMatrixManager::ModifyMatrix(int matrixId, const tagMatrixInfo* settings, int usePlugin, int loopThrough,
                                  QString* notWritten)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The records go to the plug-in library, then both flags to the file in one write; what one
    // of them does not take leaves the other, and the settings held here, as they were: the next
    // start reads the flags from the file, the records from the library.
    std::vector<std::pair<tagMatrixInfo*, tagMatrixInfo>> records;  // each factory's first of the id, changed
    for (tagMatrixFactoryRes& factory : vecFactories) {
        for (tagMatrixInfo& m : factory.vecMatrix) {
            if (m.nMatrixId != matrixId)
                continue;
            // Works on a copy, so fields not assigned below keep the held values, and the held
            // record stays available as the old state for putBack.
            tagMatrixInfo changed = m;
            changed.nLinkType = settings->nLinkType;
            changed.nMatrixType = settings->nMatrixType;
            changed.nProtocol = settings->nProtocol;
            changed.bEnable = settings->bEnable;
            changed.nAddress = settings->nAddress;
            changed.nBaudRate = settings->nBaudRate;
            changed.nComPort = settings->nComPort;
            std::copy(std::begin(settings->szIP), std::end(settings->szIP), std::begin(changed.szIP));
            changed.nTcpPort = settings->nTcpPort;
            changed.nLocalPort = settings->nLocalPort;
            changed.nRemotePort = settings->nRemotePort;
            changed.nInputCount = settings->nInputCount;
            changed.nOutputCount = settings->nOutputCount;
            changed.nDataBits = settings->nDataBits;
            changed.nStopBits = settings->nStopBits;
            changed.nParity = settings->nParity;
            changed.bLoopThrough = settings->bLoopThrough;
            // The pointer into vecMatrix stays good because the lock is held and nothing here adds
            // or removes records.
            records.emplace_back(&m, changed);
            break;
        }
    }
    // Sends the held, still unchanged records back to the library for the first count entries. A
    // failure is logged and the rest are still tried.
    const auto putBack = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (MATRIX_Modify(*records[i].first) != 1)
                WriteLog(GetLogDir(), 0, "Matrix %d: the plug-in library's record could not be put back", matrixId);
        }
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (MATRIX_Modify(records[i].second) == 1)
            continue;
        // Just the records before this one were taken. With three factories and a refusal at i =
        // 2, records 0 and 1 are put back.
        putBack(i);
        const QString file = deviceex::RecordsPath(DeviceExGetDevPath());
        WriteLog(GetLogDir(), 0, "Matrix %d: the plug-in library's records %s did not take its record", matrixId,
                 WideToUtf8(file).c_str());
        if (notWritten)
            *notWritten = file;
        return false;
    }
    const QString section = QStringLiteral("Matrix-%1").arg(matrixId);
    {
        // Both values are gathered and written by Commit, so the file cannot end up with one new
        // flag and one old one.
        platform::ProfileBatch batch(strSettingPath);
        platform::WritePrivateProfileString(section, QStringLiteral("CLS_LINK"), QString::number(loopThrough),
                                            strSettingPath);
        platform::WritePrivateProfileString(section, QStringLiteral("HexProType"), QString::number(usePlugin),
                                            strSettingPath);
        if (!batch.Commit()) {
            WriteLog(GetLogDir(), 0, "Matrix %d: the link flags could not be written to %s: %s", matrixId,
                     WideToUtf8(strSettingPath).c_str(), WideToUtf8(platform::LastFileError()).c_str());
            // By now the library has taken every record, so all of them go back, not just a
            // leading part.
            putBack(records.size());
            if (notWritten)
                *notWritten = strSettingPath;
            return false;
        }
    }
    // Memory changes last, after both stores have accepted. Note the order: loop-through comes
    // first here, while the parameters have usePlugin first.
    mapLinkFlags[matrixId] = {loopThrough, usePlugin};
    for (auto& [held, changed] : records)
        *held = changed;
    // With no record changed the library's file was not written, so there is nothing to announce.
    if (!records.empty())
        NotifyStoreLoadedOrSaved(deviceex::RecordsPath(DeviceExGetDevPath()));
    return true;
}

XmlStoreValueFault CMatrixManager::MatrixNameFault(const QString& name)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return RouteNameFault(name);
}

// Returns 0 for a refused name, described in fault, and also for an id outside 1 to 6, where fault
// says None.
int CMatrixManager::SetMatrixNameAndOutputs(int matrixId, QString name, int outputCount, XmlStoreValueFault* fault)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const XmlStoreValueFault why = RouteNameFault(name);
    if (fault)
        *fault = why;
    if (why != XmlStoreValueFault::None)
        return 0;
    // Drops routes to outputs beyond the new count: with outputCount 4 and routes on outputs 2, 4,
    // 5 and 7, those on 5 and 7 go. The iterator is used again below to rewrite the file.
    const auto routes = mapRoutes.find(matrixId);
    if (routes != mapRoutes.end())
        routes->second.erase(routes->second.upper_bound(outputCount), routes->second.end());
    if (!IsMatrixId(matrixId))
        return 0;
    tagMatrixKindInfo& kind = mapMatrixNames[matrixId];
    kind.nMatrixId = matrixId;
    SetFixedText(kind.szName, name);

    TiXmlElement* root = EditableRoot();
    if (root) {
        const std::string utf8 = WideToUtf8(name);
        if (TiXmlElement* m = matrixdoc::FindMatrix(root, matrixId))
            m->SetAttribute("name", utf8);
        else  // a matrix named for the first time keeps its name after a restart
            Append(root, "matrix", {{"id", matrixId}})->SetAttribute("name", utf8);

        TiXmlElement* matrixMap = matrixdoc::Child(root, {"RouteMap", "MatrixMap"});
        // An existing entry is rebuilt from the trimmed routes, which keeps file and memory alike.
        // A matrix without an entry here gets none from this edit.
        if (TiXmlElement* old = matrixdoc::FindMatrix(matrixMap, matrixId)) {
            matrixMap->RemoveChild(old);
            TiXmlElement* m = Append(matrixMap, "matrix", {{"id", matrixId}});
            if (routes != mapRoutes.end())
                for (const auto& [output, input] : routes->second)
                    Append(m, "channel", {{"output_id", output}, {"input_id", input}});
        }
    }
    // Called even when there was no root to edit, so that a damaged document's refusal is logged.
    // The result is 1 either way, because the change holds in memory.
    SaveRoutes();
    return 1;
}

// One edit covers two places: the channel's name under its matrix element, and its physical number
// in the "matrix_log_phy" list.
int CMatrixManager::SetChannelInfo(int matrixId, int logical, int physical, QString name, XmlStoreValueFault* fault)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const XmlStoreValueFault why = RouteNameFault(name);
    if (fault)
        *fault = why;
    if (why != XmlStoreValueFault::None)
        return 0;
    mapLogToPhy[matrixId][logical] = physical;
    if (!IsMatrixId(matrixId))
        return 0;
    tagMatrixKindInfo& kind = mapMatrixNames[matrixId];
    kind.mapChannelNames[logical].SetAll(name);

    if (TiXmlElement* root = EditableRoot()) {
        const std::string utf8 = WideToUtf8(name);
        TiXmlElement* m = matrixdoc::FindMatrix(root, matrixId);
        // Without its matrix element the channel's name would be lost at the next start.
        if (!m) {
            m = Append(root, "matrix", {{"id", matrixId}});
            m->SetAttribute("name", WideToUtf8(FixedText(kind.szName)));
        }
        // The walk goes through every channel, so the null test makes the first match win.
        TiXmlElement* named = nullptr;
        ForEachListed(m, "channel", [&](TiXmlElement* c) {
            int id = 0;
            if (!named && QueryDecimalAttribute(c, "id", &id) && id == logical)
                named = c;
        });
        if (named)
            named->SetAttribute("name", utf8);
        else
            Append(m, "channel", {{"id", logical}})->SetAttribute("name", utf8);

        // May be missing, in which case the list is created along with its first entry below.
        TiXmlElement* map = root->FirstChildElement("matrix_log_phy");
        TiXmlElement* entry = nullptr;
        ForEachListed(map, "logch", [&](TiXmlElement* e) {
            int id = 0, channel = 0;
            if (!entry && QueryDecimalAttribute(e, "matrixId", &id) && id == matrixId &&
                QueryDecimalAttribute(e, "matrixLogId", &channel) && channel == logical)
                entry = e;
        });
        // Both ids already matched, so the physical channel is all that needs rewriting.
        if (entry)
            entry->SetAttribute("matrixPhyId", physical);
        else
            Append(map ? map : Append(root, "matrix_log_phy"), "logch",
                   {{"matrixId", matrixId}, {"matrixLogId", logical}, {"matrixPhyId", physical}});
    }
    SaveRoutes();
    return 1;
}

// An input has one wiring, so a new one replaces the old. Whether another input uses the same
// output is not checked here; FindOtherWiring answers that.
int CMatrixManager::SetWiring(int processorInput, int subInput, int matrixId, int matrixOutput)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int key = WiringKey(processorInput, subInput);
    mapWiring[key] = {matrixId, matrixOutput};
    if (TiXmlElement* list = WiringList()) {
        TiXmlElement* found = nullptr;
        ForEachListed(list, "channel", [&](TiXmlElement* c) {
            int k = 0;
            if (!found && WiringKeyOf(c, &k) && k == key)
                found = c;
        });
        if (found) {
            // Written although the entry matched, because an entry without this attribute matches
            // as sub input 0 and now gets it spelled out.
            found->SetAttribute("input_sub_id", subInput);
            found->SetAttribute("matrix_id", matrixId);
            found->SetAttribute("matrix_output_id", matrixOutput);
        } else {
            Append(list, "channel",
                   {{"ctl_input_id", processorInput},
                    {"input_sub_id", subInput},
                    {"matrix_id", matrixId},
                    {"matrix_output_id", matrixOutput}});
        }
    }
    SaveRoutes();
    return 1;
}

// Succeeds as well when the input had no wiring; the document is saved in either case.
int CMatrixManager::RemoveWiring(int processorInput, int subInput)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int key = WiringKey(processorInput, subInput);
    mapWiring.erase(key);
    if (TiXmlElement* list = WiringList()) {
        TiXmlElement* found = nullptr;
        ForEachListed(list, "channel", [&](TiXmlElement* c) {
            int k = 0;
            if (!found && WiringKeyOf(c, &k) && k == key)
                found = c;
        });
        // Removed after the walk, not within it: RemoveChild deletes the element, and the walk
        // would go on from freed memory.
        if (found)
            list->RemoveChild(found);
    }
    SaveRoutes();
    return 1;
}

void CMatrixManager::ClearWiring()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    mapWiring.clear();
    // Fetches the first channel anew each time, since the removed one is deleted. The "ctrl"
    // element itself stays for later wirings.
    if (TiXmlElement* list = WiringList())
        while (TiXmlElement* c = list->FirstChildElement("channel"))
            list->RemoveChild(c);
    // One save after the loop, so the file goes straight from the full list to the empty one.
    SaveRoutes();
}
