/*
 * Keeps the configured and the reported state of the mixed-matrix walls and carries the operator's
 * edits into two files. LoadMixMatrix reads the XML document and builds the combination and output
 * maps from it; SetMixMatrix and SetPhyOutput change the processor's records first, then those
 * maps and the same document, which is saved whole. The logical-output map has its own INI file,
 * whose path LoadLogPhyMap must set before SetLogicalOutput can write. LoadMixMatrix also resets
 * that map to the identity, so LoadLogPhyMap has to run after it.
 */
#include "app/MixMatrixStore.h"

#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"

#include <utility>

namespace {

const QString kMapSection = QStringLiteral("mixmtrix_log_phy");

tagMixOutput MakeMixOutput(int logical, int physical)
{
    tagMixOutput rec;
    rec.nLogical = logical;
    rec.nPhysical = physical;
    rec.nValue = 0;
    return rec;
}

// The timing the operator chose, in the record layout the processor reports its outputs in.
void CopyTiming(tagOUTPUT_CHANNL_RESOLUTION& rec, const tagRESOLUTION_TIMING& timing)
{
    // The channel number is left alone, because FindRecord identifies the record by it; the
    // interlace fields keep their values too.
    rec.nLineRate = timing.nLineRate;
    rec.nPixelRate = timing.nPixelRate;
    rec.nRefreshRate = timing.nRefreshRate;
    rec.nHFrontPorch = timing.nHFrontPorch;
    rec.nVFrontPorch = timing.nVFrontPorch;
    rec.nDeHeight = timing.nDeHeight;
    rec.nDeLength = timing.nDeLength;
    rec.nHSyncWidth = timing.nHSyncWidth;
    rec.nVSyncWidth = timing.nVSyncWidth;
    rec.nHPolarity = timing.nHPolarity;
    rec.nVPolarity = timing.nVPolarity;
}

void SetPhyOutputElement(TiXmlElement* e, int id, int type, int resIndex)
{
    e->SetAttribute("id", id);
    e->SetAttribute("phy_output_type", type);
    e->SetAttribute("phy_output_res_index", resIndex);
}

}  // namespace

CMixMatrixStore::CMixMatrixStore() = default;

CMixMatrixStore& CMixMatrixStore::GetInstance()
{
    // Never freed: the wall and the source trees may still ask while the program winds down.
    static CMixMatrixStore* store = new CMixMatrixStore;
    return *store;
}

int CMixMatrixStore::SwitchOutput(long handle, tagSWITCH_CHANNEL channel)
{
    NoteOutputChange();
    return KORVATHS_500_SwithChannel(handle, &channel);
}

void CMixMatrixStore::LoadMixMatrix(const QString& path)
{
    // Seeding each number lets LookupWallOutput answer for outputs the file does not list, and
    // lets SetPhyOutput and SetMixMatrix update them, since both change only entries that exist.
    for (auto& outputs : m_mapPhyOutputs) {
        for (int output = 1; output <= kMaxOutputs; ++output)
            outputs[output] = tagPhyOutputSetting{};
    }
    m_vecLogPhy.clear();
    m_vecLogPhy.reserve(kMixCount * kMaxOutputs);
    // The four runs are alike and carry no mix number, so a search by logical output ends in the
    // first run.
    for (int mix = 0; mix < kMixCount; ++mix) {
        for (int output = 1; output <= kMaxOutputs; ++output)
            m_vecLogPhy.push_back(MakeMixOutput(output, output));
    }

    if (!m_file.Load(m_doc, path))
        return;
    // An output element without a type has always taken the type of the output read before it,
    // even across walls; files written by hand rely on that to state a type once.
    int lastType = 0;
    // 0 is no mix number; it asks MixElements for the elements of all walls.
    for (TiXmlElement* e : MixElements(0)) {
        int id = 0;
        // The range check also protects the array index id - 1 used for the outputs below.
        if (!QueryDecimalAttribute(e, "id", &id) || !IsMixNumber(id))
            continue;
        // Starts at 3 x 2 with resolution 0, which stands for attributes the element lacks. When
        // two elements share an id, the later grid replaces the earlier one, while their outputs
        // merge by number.
        tagMixCombination comb;
        QueryDecimalAttribute(e, "comb_h", &comb.nCombH);
        QueryDecimalAttribute(e, "comb_v", &comb.nCombV);
        QueryDecimalAttribute(e, "resolution", &comb.nResolution);
        m_mapCombinations[id] = comb;
        for (TiXmlElement* o = e->FirstChildElement("phy_output"); o; o = o->NextSiblingElement("phy_output")) {
            int output = 0;
            // Skipped before its type is read, so an element without a usable id does not change
            // the type that later outputs inherit.
            if (!QueryDecimalAttribute(o, "id", &output))
                continue;
            tagPhyOutputSetting setting;
            QueryDecimalAttribute(o, "phy_output_type", &lastType);
            setting.nType = lastType;
            // The wall's resolution goes in first and the output's own index, if present, replaces
            // it: with resolution 4 and no phy_output_res_index the output gets 4.
            setting.nResIndex = comb.nResolution;
            QueryDecimalAttribute(o, "phy_output_res_index", &setting.nResIndex);
            m_mapPhyOutputs[id - 1][output] = setting;
        }
    }
}

void CMixMatrixStore::LoadLogPhyMap(const QString& path)
{
    m_strPath = path;
    m_vecLogPhy.clear();
    m_vecLogPhy.reserve(kMaxOutputs);
    for (int logical = 1; logical <= kMaxOutputs; ++logical) {
        // The default is the logical number, so a file holding only 5=12 sends logical 5 to
        // physical 12 and leaves the other 286 as they are.
        const int physical = platform::GetPrivateProfileInt(kMapSection, QString::number(logical), logical, path);
        m_vecLogPhy.push_back(MakeMixOutput(logical, physical));
    }
}

bool CMixMatrixStore::SetLogicalOutput(int /*mix*/, int logical, int physical)
{
    tagMixOutput* entry = nullptr;
    for (tagMixOutput& rec : m_vecLogPhy) {
        if (rec.nLogical == logical) {
            entry = &rec;
            break;
        }
    }
    // Needed to undo the change below: memory is altered before the write, and a failed write must
    // leave the entry agreeing with the file again.
    const int before = entry ? entry->nPhysical : 0;
    if (entry)
        entry->nPhysical = physical;
    // Before a map was loaded there is no file to write to; the change holds for this run.
    if (m_strPath.isEmpty())
        return true;
    if (!platform::WritePrivateProfileString(kMapSection, QString::number(logical), QString::number(physical),
                                             m_strPath)) {
        const QByteArray where = m_strPath.toUtf8();
        WriteLog(GetLogDir(), 0, "logical output %d not saved to %s", logical, where.constData());
        if (entry)
            entry->nPhysical = before;
        NotifyStoreEditPutBack(m_strPath);
        return false;
    }
    NotifyStoreLoadedOrSaved(m_strPath);
    return true;
}

// Both logical maps are searched here. The first match wins, so a later duplicate stays hidden,
// and a null out merely asks whether the number exists.
int CMixMatrixStore::FindIn(const std::vector<tagMixOutput>& list, int logical, tagMixOutput* out)
{
    for (const tagMixOutput& rec : list) {
        if (rec.nLogical == logical) {
            if (out)
                *out = rec;
            return 1;
        }
    }
    return 0;
}

int CMixMatrixStore::FindLogicalOutput(int /*mix*/, int logical, tagMixOutput* out) const
{
    return FindIn(m_vecLogPhy, logical, out);
}

int CMixMatrixStore::FindOutputRecord(int /*mix*/, int logical, tagMixOutput* out) const
{
    return FindIn(m_vecDeviceLogPhy, logical, out);
}

int CMixMatrixStore::FindOutputRecord2(int mix, int logical, tagMixOutput* out) const
{
    return FindOutputRecord(mix, logical, out);
}

int CMixMatrixStore::GetCombination(int mix, int* comb_h, int* comb_v) const
{
    const auto it = m_mapCombinations.find(mix);
    if (it == m_mapCombinations.end())
        return 0;
    if (comb_h)
        *comb_h = it->second.nCombH;
    if (comb_v)
        *comb_v = it->second.nCombV;
    return 1;
}

int CMixMatrixStore::SetCombinationResolution(int mix, int id)
{
    const auto it = m_mapCombinations.find(mix);
    if (it == m_mapCombinations.end())
        return 0;
    // The document is not touched here, but SetPhyOutput can write this id later, when it has to
    // make a mix element from the held combination.
    it->second.nResolution = id;
    return 1;
}

int CMixMatrixStore::GetCombinationResolution(int mix, int* id) const
{
    const auto it = m_mapCombinations.find(mix);
    if (it == m_mapCombinations.end())
        return 0;
    if (id)
        *id = it->second.nResolution;
    return 1;
}

// After LoadMixMatrix, outputs 1 to 287 of each wall are known, with type 0 and index 0 where the
// file is silent. A result of 0 therefore means a bad mix number, an output number outside that
// range that the file never gave, or a call before the first load.
int CMixMatrixStore::LookupWallOutput(int mix, int output, int* type, int* resIndex) const
{
    if (!IsMixNumber(mix))
        return 0;
    const auto& outputs = m_mapPhyOutputs[mix - 1];
    const auto it = outputs.find(output);
    if (it == outputs.end())
        return 0;
    if (type)
        *type = it->second.nType;
    if (resIndex)
        *resIndex = it->second.nResIndex;
    return 1;
}

std::vector<TiXmlElement*> CMixMatrixStore::MixElements(int mix)
{
    // The pointers belong to m_doc and hold only until it is loaded again or the element is
    // removed. A missing root or list gives an empty result.
    std::vector<TiXmlElement*> found;
    TiXmlElement* root = m_doc.FirstChildElement("ROOT");
    TiXmlElement* list = root ? root->FirstChildElement("mixmatrix_list") : nullptr;
    for (TiXmlElement* e = list ? list->FirstChildElement("mix") : nullptr; e; e = e->NextSiblingElement("mix")) {
        int id = 0;
        // For 0 the id is not even read, so elements with an unusable id come back too;
        // LoadMixMatrix filters them itself.
        if (mix == 0 || (QueryDecimalAttribute(e, "id", &id) && id == mix))
            found.push_back(e);
    }
    return found;
}

std::vector<TiXmlElement*> CMixMatrixStore::EditableMixElements(int mix, const tagMixCombination& grid,
                                                                bool* otherRoot)
{
    *otherRoot = false;
    // Existing elements come back unchanged: the grid given serves only a newly made one, and the
    // caller writes whatever it wants to alter.
    std::vector<TiXmlElement*> found = MixElements(mix);
    if (!found.empty())
        return found;
    TiXmlElement* root = EditableStoreRoot(m_doc, "ROOT");
    if (!root) {
        *otherRoot = true;
        return found;
    }
    TiXmlElement* list = root->FirstChildElement("mixmatrix_list");
    if (!list)
        list = root->InsertEndChild(TiXmlElement("mixmatrix_list"))->ToElement();
    TiXmlElement made("mix");
    made.SetAttribute("id", mix);
    made.SetAttribute("comb_h", grid.nCombH);
    made.SetAttribute("comb_v", grid.nCombV);
    made.SetAttribute("resolution", grid.nResolution);
    // InsertEndChild stores a copy and returns it. The copy's address must be handed out, since
    // the local element ends with this call.
    found.push_back(list->InsertEndChild(made)->ToElement());
    // emplace leaves a combination already held as it is; SetMixMatrix assigns its new grid itself
    // afterwards.
    m_mapCombinations.emplace(mix, grid);
    return found;
}

int CMixMatrixStore::SetMixMatrix(int mix, const tagRESOLUTION_TIMING* timing, int type, int comb_h, int comb_v,
                                  XmlStoreValueFault* refused)
{
    if (refused)
        *refused = XmlStoreValueFault::None;
    if (!IsMixNumber(mix) || !timing)
        return 0;
    const tagMixCombination grid{comb_h, comb_v, timing->nId};
    // Until a processor has reported its outputs the new grid is only used for this run.
    if (m_vecPhyOutputs.empty()) {
        m_mapCombinations[mix] = grid;
        return 0;
    }

    for (tagPhyOutput& rec : m_vecPhyOutputs)
        CopyTiming(rec.res, *timing);
    bool otherRoot = false;
    // Comes before the maps are changed, so that a refused file leaves both of them as they were.
    const std::vector<TiXmlElement*> elements = EditableMixElements(mix, grid, &otherRoot);
    if (otherRoot) {
        // Someone else's file: the processor took the timing, the configuration stays as it is.
        if (refused)
            *refused = XmlStoreValueFault::OtherRoot;
        return 0;
    }
    m_mapCombinations[mix] = grid;
    // This reaches all known outputs of the wall, also those beyond the new grid, whereas the file
    // below lists only the grid's own.
    for (auto& entry : m_mapPhyOutputs[mix - 1])
        entry.second = tagPhyOutputSetting{type, timing->nId};

    // Widened before multiplying so that large sides cannot overflow an int. A 3 x 2 grid writes
    // outputs 1 to 6; a side of 0 writes none.
    const long long count = static_cast<long long>(comb_h) * comb_v;
    for (TiXmlElement* e : elements) {
        e->SetAttribute("comb_h", comb_h);
        e->SetAttribute("comb_v", comb_v);
        e->SetAttribute("resolution", timing->nId);
        // RemoveChild deletes the node, so the first child is asked for afresh each time instead
        // of stepping on from a deleted one. Children with other names stay.
        while (TiXmlElement* old = e->FirstChildElement("phy_output"))
            e->RemoveChild(old);
        for (long long i = 1; i <= count; ++i) {
            TiXmlElement output("phy_output");
            SetPhyOutputElement(&output, static_cast<int>(i), type, timing->nId);
            e->InsertEndChild(output);
        }
    }
    // A write that fails is told by the file (the document holds the edit for the next good save).
    m_file.Save(m_doc);
    return 0;
}

XmlStoreValueFault CMixMatrixStore::SetPhyOutput(int mix, int output, const tagOUTPUT_CHANNL_RESOLUTION* res,
                                                 int type, int resIndex, const tagMixCombination* wall)
{
    // A bad mix number or a null timing changes nothing and gives the same None as a finished
    // edit.
    if (!IsMixNumber(mix) || !res)
        return XmlStoreValueFault::None;
    // Without a record of that channel only this step is skipped; the configuration below still
    // follows. Unlike CopyTiming, this copies the interlace fields.
    if (tagPhyOutput* rec = FindRecord(output)) {
        rec->res.nLineRate = res->nLineRate;
        rec->res.nPixelRate = res->nPixelRate;
        rec->res.nHFrontPorch = res->nHFrontPorch;
        rec->res.nVFrontPorch = res->nVFrontPorch;
        rec->res.nDeHeight = res->nDeHeight;
        rec->res.nDeLength = res->nDeLength;
        rec->res.nHSyncWidth = res->nHSyncWidth;
        rec->res.nVSyncWidth = res->nVSyncWidth;
        rec->res.nInterlaceV = res->nInterlaceV;
        rec->res.nInterlaceH = res->nInterlaceH;
    }
    // When neither the store nor the caller knows the grid, a newly made element gets the 3 x 2
    // default with resolution 0.
    const auto held = m_mapCombinations.find(mix);
    const tagMixCombination grid = held != m_mapCombinations.end() ? held->second
                                   : wall                          ? *wall
                                                                   : tagMixCombination{};
    bool otherRoot = false;
    const std::vector<TiXmlElement*> elements = EditableMixElements(mix, grid, &otherRoot);
    if (otherRoot)
        return XmlStoreValueFault::OtherRoot;
    auto& outputs = m_mapPhyOutputs[mix - 1];
    const auto it = outputs.find(output);
    // A number the map lacks, such as 300, is not added here although the file gets its element;
    // LookupWallOutput knows it only after the next load.
    if (it != outputs.end())
        it->second = tagPhyOutputSetting{type, resIndex};

    // Several elements may carry the same mix id. Each is updated, so that whichever LoadMixMatrix
    // reads last gives the same setting for this output.
    for (TiXmlElement* e : elements) {
        TiXmlElement* match = nullptr;
        for (TiXmlElement* o = e->FirstChildElement("phy_output"); o && !match;
             o = o->NextSiblingElement("phy_output")) {
            int id = 0;
            if (QueryDecimalAttribute(o, "id", &id) && id == output)
                match = o;
        }
        if (match) {
            match->SetAttribute("phy_output_type", type);
            match->SetAttribute("phy_output_res_index", resIndex);
        } else {
            TiXmlElement added("phy_output");
            SetPhyOutputElement(&added, output, type, resIndex);
            e->InsertEndChild(added);
        }
    }
    // A write that fails is told by the file (the document holds the edit for the next good save).
    m_file.Save(m_doc);
    return XmlStoreValueFault::None;
}

void CMixMatrixStore::ClearPhyOutputs(int /*mix*/)
{
    // While the list is empty, FindRecord finds nothing and SetMixMatrix keeps a new grid in
    // memory only.
    m_vecPhyOutputs.clear();
}

int CMixMatrixStore::AddPhyOutput(int /*mix*/, const tagPhyOutput* output)
{
    if (!output)
        return 0;
    // Channel numbers are not compared: a second record with the same one is kept, but FindRecord
    // returns the earlier.
    m_vecPhyOutputs.push_back(*output);
    return 1;
}

int CMixMatrixStore::GetPhyOutputs(int /*mix*/, std::vector<tagPhyOutput>* out) const
{
    if (out)
        *out = m_vecPhyOutputs;
    // 1 even when no output has been reported, so the caller must look at the vector itself.
    return 1;
}

// The pointer leads into m_vecPhyOutputs and holds only until ClearPhyOutputs or AddPhyOutput
// changes that vector.
const tagPhyOutput* CMixMatrixStore::FindRecord(int output) const
{
    for (const tagPhyOutput& rec : m_vecPhyOutputs) {
        if (rec.res.nChannel == output)
            return &rec;
    }
    return nullptr;
}

tagPhyOutput* CMixMatrixStore::FindRecord(int output)
{
    // as_const selects the const overload; without it this function would call itself without end.
    // Casting const away is allowed because the store is not const here.
    return const_cast<tagPhyOutput*>(std::as_const(*this).FindRecord(output));
}

int CMixMatrixStore::FindPhyOutput(int /*mix*/, int output, tagPhyOutput* out) const
{
    const tagPhyOutput* rec = FindRecord(output);
    if (!rec)
        return 0;
    // A copy, so the caller's record outlives a refill of the list.
    if (out)
        *out = *rec;
    return 1;
}

int CMixMatrixStore::SetPhyOutputSize(int output, int width, int height)
{
    tagPhyOutput* rec = FindRecord(output);
    if (!rec)
        return 0;
    // nDeLength is the width and nDeHeight the height. Rates, porches and sync widths keep their
    // values, and no file is written.
    rec->res.nDeLength = width;
    rec->res.nDeHeight = height;
    return 1;
}

void CMixMatrixStore::StorePhyOutputSize(int /*mix*/, int output, int height, int width)
{
    // All are ints, so the compiler cannot catch a mix-up of the two orders: height 1080, width
    // 1920 must arrive as width 1920, height 1080.
    SetPhyOutputSize(output, width, height);
}
