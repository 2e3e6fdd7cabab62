/*
 * Keeps the names of sources, mix matrices, matrix arrays, windows, wall output channels and
 * cameras, in memory for reading and largely in files for the next start. The two XML parts hold a
 * parsed document beside their maps: a load lays the document over generated defaults or cleared
 * maps, and a setter checks the value, then changes map and document and saves. Window names go
 * through a profile file panel by panel, and panels whose save failed are remembered for a later
 * try. m_bNamesSet ties the setters of the source document to the next load, which then may not
 * skip its parse.
 */
#include "app/SignalSourceStore.h"

#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/StoreSaveNotice.h"
#include "platform/Profile.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {

using NameFormats = std::array<const char16_t*, kNameLanguageCount>;

// Generated names, %1 the number, in language order.
const NameFormats kSourceFormats = {u"信号源%1", u"信號源%1", u"SignalSource%1", u"Fuente%1", u"출처%1", u"источник %1"};
// Each table is indexed by language number, so the position of a text in its row is its meaning; a
// reordered row would show names in the wrong language.
const NameFormats kModeFormats = {u"模式 %1", u"模式 %1", u"Mode %1", u"Mode %1", u"Mode %1", u"Mode %1"};
const NameFormats kMixInputFormats = {u"输入%1", u"輸入%1", u"Input %1", u"Input %1", u"입력 %1", u"Введите%1"};
const NameFormats kMixOutputFormats = {u"输出%1", u"輸出%1", u"Output%1", u"Canal%1", u"출력 %1", u"Выходной%1"};
const NameFormats kCameraFormats = {u"摄像机 %1", u"攝像機 %1", u"Camera %1", u"Camera %1", u"Camera %1", u"камер %1"};
const NameFormats kCameraListTitle = {u"摄像机列表", u"攝像機列表", u"CameraList", u"CameraList", u"CameraList", u"Список камер"};
const NameFormats kCameraListTitle2 = {u"摄像机列表", u"攝像機列表", u"Camera List", u"Camera List", u"Camera List", u"Список камер"};

// Fills one name for each language from the row's format. Number 7 with the source formats gives
// "SignalSource7" at index 2 and "Fuente7" at index 3.
tagNameSet NumberedNames(const NameFormats& formats, int number)
{
    tagNameSet names;
    for (int language = 0; language < kNameLanguageCount; ++language)
        names.SetText(language, QString::fromUtf16(formats[language]).arg(number));
    return names;
}

// The same walk for texts without a number. They go in as they are, since arg on a text without a
// %1 place has nothing to replace.
tagNameSet FixedNames(const NameFormats& texts)
{
    tagNameSet names;
    for (int language = 0; language < kNameLanguageCount; ++language)
        names.SetText(language, QString::fromUtf16(texts[language]));
    return names;
}

// Channels 1..count named from the formats, each with those modes.
std::map<int, tagLangNames> NumberedSources(const NameFormats& formats, int count,
                                            const std::map<int, tagNameSet>& modes)
{
    std::map<int, tagLangNames> sources;
    for (int channel = 1; channel <= count; ++channel) {
        tagLangNames names;
        // Assigns only the name part of the record, its base; the modes are a member of the
        // derived type and are copied in on the next line.
        static_cast<tagNameSet&>(names) = NumberedNames(formats, channel);
        names.m_mapModes = modes;
        sources.emplace(channel, std::move(names));
    }
    return sources;
}

// The defaults are the same for every list and every load: built once, copied by each load.
const std::map<int, tagLangNames>& DefaultSources()
{
    // The lambda runs once, at the first call, and the result is const from then on. Loads copy
    // the map into their lists, so a rename in one list cannot reach the defaults or another list.
    static const std::map<int, tagLangNames> defaults = [] {
        std::map<int, tagNameSet> modes;
        for (int mode = 1; mode <= CSignalSourceStore::kDefaultModes; ++mode)
            modes.emplace(mode, NumberedNames(kModeFormats, mode));
        return NumberedSources(kSourceFormats, CSignalSourceStore::kSourceChannels, modes);
    }();
    return defaults;
}

const std::map<int, tagLangNames>& DefaultMixInputs()
{
    static const std::map<int, tagLangNames> defaults =
        NumberedSources(kMixInputFormats, CSignalSourceStore::kMixChannels, {});
    // Mix inputs share the record type of the sources but start with an empty mode map.
    return defaults;
}

const std::map<int, tagNameSet>& DefaultMixOutputs()
{
    static const std::map<int, tagNameSet> defaults = [] {
        std::map<int, tagNameSet> outputs;
        for (int channel = 1; channel <= CSignalSourceStore::kMixChannels; ++channel)
            outputs.emplace(channel, NumberedNames(kMixOutputFormats, channel));
        return outputs;
    }();
    return defaults;
}

// Builds a straight-through array: channel 5 takes input 5 to output 5 on matrix 1 and is called
// "Left 5" or "Right 5". These values stand wherever the file gives none.
std::map<int, tagMatrixArrayChannel> DefaultArray(const char* label)
{
    std::map<int, tagMatrixArrayChannel> channels;
    for (int j = 1; j <= CSignalSourceStore::kArrayChannels; ++j) {
        tagMatrixArrayChannel c;
        c.RelevantMatixIndex = 1;
        c.nChannel = j;
        c.nInput = j;
        c.nOutput = j;
        SetFixedText(c.Name, QStringLiteral("%1 %2").arg(QLatin1String(label)).arg(j));
        channels.emplace(j, c);
    }
    return channels;
}

const std::map<int, tagMatrixArrayChannel>& DefaultLeftArray()
{
    static const std::map<int, tagMatrixArrayChannel> defaults = DefaultArray("Left");
    return defaults;
}

const std::map<int, tagMatrixArrayChannel>& DefaultRightArray()
{
    static const std::map<int, tagMatrixArrayChannel> defaults = DefaultArray("Right");
    return defaults;
}

// The element's text as a name; null when it has none.
const char* ElementText(const TiXmlElement* e)
{
    return e ? e->GetText() : nullptr;
}

// Demands an id that can be read, so an element without one does not match a search for id 0,
// although value starts at 0.
bool HasId(const TiXmlElement* e, int id)
{
    int value = 0;
    return QueryDecimalAttribute(e, "id", &value) && value == id;
}

// The walk the stores have always used: the first child element of that name, then every
// element after it whatever its name (elements without a readable id are passed over by the
// callers).
template <class Element>
Element* FindFrom(Element* parent, const char* first, int id)
{
    // Only the start depends on the name. With the children main, channel 1, sub 2 and a search
    // from "channel" for 2, main is passed over and sub 2 is found. A null parent gives null.
    for (Element* e = parent ? parent->FirstChildElement(first) : nullptr; e; e = e->NextSiblingElement()) {
        if (HasId(e, id))
            return e;
    }
    return nullptr;
}

// An element <name>text</name>; an empty text gives no text node.
TiXmlElement TextElement(const char* name, const std::string& text)
{
    TiXmlElement e(name);
    if (!text.empty())
        e.InsertEndChild(TiXmlText(text));
    return e;
}

// An element <name id="id">text</name>.
TiXmlElement NamedElement(const char* name, int id, const std::string& text)
{
    TiXmlElement e = TextElement(name, text);
    e.SetAttribute("id", id);
    return e;
}

// Replaces `old` with `fresh` under parent, or appends `fresh` when there is no `old`.
void ReplaceOrAppend(TiXmlElement* parent, TiXmlElement* old, const TiXmlElement& fresh)
{
    if (old)
        parent->ReplaceChild(old, fresh);
    else
        parent->InsertEndChild(fresh);
}

// Bounds-checked access for the getters that return a reference. An index out of range yields a
// static empty map, one for each map type, so the reference stays valid and the caller simply
// finds no entries.
template <class Map>
const Map& MapOrEmpty(const Map* maps, int count, int index)
{
    static const Map empty;
    return index >= 0 && index < count ? maps[index] : empty;
}

// The first child element of that name, made when there is none.
TiXmlElement* ChildOrNew(TiXmlElement* parent, const char* name)
{
    if (TiXmlElement* e = parent->FirstChildElement(name))
        return e;
    // TinyXML inserts a copy and returns the copy's node. The returned pointer therefore leads
    // into the document, and what the caller adds through it is saved with it.
    return parent->InsertEndChild(TiXmlElement(name))->ToElement();
}

// The child element of that name and id, made when there is none.
TiXmlElement* IdChildOrNew(TiXmlElement* parent, const char* name, int id)
{
    if (TiXmlElement* e = FindFrom(parent, name, id))
        return e;
    // Made with its id already set, so the next search by the same id finds this element instead
    // of adding another.
    return parent->InsertEndChild(NamedElement(name, id, std::string()))->ToElement();
}

}  // namespace

// Gives the first camera list its title and cameras 1 to 3, so it can be shown before anything is
// loaded. The second list is left to SetCameraListDefaults.
CSignalSourceStore::CSignalSourceStore()
{
    m_CameraList.m_Title = FixedNames(kCameraListTitle);
    for (int camera = 1; camera <= 3; ++camera)
        m_CameraList.m_mapCameras[camera] = NumberedNames(kCameraFormats, camera);
}

CSignalSourceStore& CSignalSourceStore::GetInstance()
{
    static CSignalSourceStore* store = new CSignalSourceStore;  // kept until the process ends
    return *store;
}

TiXmlElement* CSignalSourceStore::NamesRoot()
{
    return m_docNames.FirstChildElement("ROOT");
}

const TiXmlElement* CSignalSourceStore::NamesRoot() const
{
    return m_docNames.FirstChildElement("ROOT");
}

// ---- Signal-source and controller names ----------------------------------------------------

int CSignalSourceStore::LoadSourceNames(const QString& path)
{
    // Every change of controller loads this one file for all controllers: parsing it and
    // rebuilding some three thousand names costs more than the rest of the change.
    if (!m_bNamesSet && m_namesFile.IsUnchangedSinceLoad(path))
        return 1;
    // Recorded before the parse, so the path names the file last asked for even when it does not
    // load.
    m_strNamesPath = path;
    // A file that does not load (missing, empty, damaged) builds no names and leaves the names
    // the program holds; a program that holds none yet lists every input under its default name,
    // so that the source tree lists them and a rename of one makes the file.
    if (!m_namesFile.Load(m_docNames, path)) {
        // Fills only lists that are empty; a list that already holds names, loaded or edited,
        // passes through untouched.
        const auto fill = [](auto& lists, const auto& defaults) {
            for (auto& list : lists) {
                if (list.empty())
                    list = defaults;
            }
        };
        fill(m_mapSources, DefaultSources());
        fill(m_mapMixInputs, DefaultMixInputs());
        fill(m_mapMixOutputs, DefaultMixOutputs());
        fill(m_mapLeftArrays, DefaultLeftArray());
        fill(m_mapRightArrays, DefaultRightArray());
        return 0;
    }
    // May be null when the document has another root. The three Apply methods accept that and
    // leave the defaults standing.
    const TiXmlElement* root = NamesRoot();

    // Each list goes back to the defaults before the file is laid over it. Without this reset a
    // name that the file no longer contains would survive from the previous load.
    for (auto& list : m_mapSources)
        list = DefaultSources();
    ApplySourceNames(root);

    for (auto& inputs : m_mapMixInputs)
        inputs = DefaultMixInputs();
    for (auto& outputs : m_mapMixOutputs)
        outputs = DefaultMixOutputs();
    ApplyMixNames(root);

    // The arrays follow the same order of reset and overlay; here it also restores inputs and
    // outputs that the file leaves out.
    for (auto& left : m_mapLeftArrays)
        left = DefaultLeftArray();
    for (auto& right : m_mapRightArrays)
        right = DefaultRightArray();
    ApplyArrayChannels(root);
    // Cleared only after a full rebuild, when memory comes from the file again. While it is set,
    // an unchanged file is still parsed, so edits held in memory do not pass for loaded ones.
    m_bNamesSet = false;
    return 1;
}

// Lays the file's source names over the lists. Controller ids count from 1 in the file and the
// lists from 0, so controller 3 fills list index 2; an id outside the range is passed over.
void CSignalSourceStore::ApplySourceNames(const TiXmlElement* root)
{
    if (!root)
        return;
    // Every controller element in document order: a later element of the same id overrides the
    // names of an earlier one.
    for (const TiXmlElement* c = root->FirstChildElement("Controller"); c; c = c->NextSiblingElement("Controller")) {
        int id = 0;
        if (!QueryDecimalAttribute(c, "id", &id) || id < 1 || id > kSourceLists)
            continue;
        std::map<int, tagLangNames>& list = m_mapSources[id - 1];
        const TiXmlElement* channels = c->FirstChildElement("SignalSourceListName");
        for (const TiXmlElement* ch = channels ? channels->FirstChildElement("channel") : nullptr; ch;
             ch = ch->NextSiblingElement()) {
            int channel = 0;
            if (!QueryDecimalAttribute(ch, "id", &channel))
                continue;
            // Only channels that the defaults created can be named. An element for another channel
            // is ignored, so a file cannot lengthen the source list.
            const auto it = list.find(channel);
            if (it == list.end())
                continue;
            // A channel without text in its main element keeps the generated name, while its modes
            // below are still read.
            if (const char* text = ElementText(ch->FirstChildElement("main")))
                it->second.SetAll(Utf8ToWide(text));
            // Modes are treated more freely than channels: the index access below creates a mode
            // number the defaults lack, so a file may add modes to a channel.
            for (const TiXmlElement* sub = ch->FirstChildElement("sub"); sub; sub = sub->NextSiblingElement()) {
                int mode = 0;
                const char* text = ElementText(sub);
                if (text && QueryDecimalAttribute(sub, "id", &mode))
                    it->second.m_mapModes[mode].SetAll(Utf8ToWide(text));
            }
        }
    }
}

// Reads both sides of each mix matrix with one routine. Inputs and outputs have different record
// types, which is why the lambda takes the map as auto.
void CSignalSourceStore::ApplyMixNames(const TiXmlElement* root)
{
    const TiXmlElement* list = root ? root->FirstChildElement("MixMatrixList") : nullptr;
    for (const TiXmlElement* m = list ? list->FirstChildElement("MixMatrix") : nullptr; m; m = m->NextSiblingElement()) {
        int matrix = 0;
        if (!QueryDecimalAttribute(m, "id", &matrix) || matrix < 1 || matrix > kMixMatrices)
            continue;
        // Names of one matrix side: the channels it holds get the element's text.
        const auto apply = [m](const char* listName, auto& map) {
            const TiXmlElement* channels = m->FirstChildElement(listName);
            for (const TiXmlElement* ch = channels ? channels->FirstChildElement("channel") : nullptr; ch;
                 ch = ch->NextSiblingElement()) {
                int channel = 0;
                const char* text = ElementText(ch);
                // The text is tested first: an element without text or without a readable id
                // changes nothing.
                if (!text || !QueryDecimalAttribute(ch, "id", &channel))
                    continue;
                // As with the sources, a channel outside the generated ones is skipped and not
                // added.
                const auto it = map.find(channel);
                if (it != map.end())
                    it->second.SetAll(Utf8ToWide(text));
            }
        };
        // The element id counts matrices from 1, the maps from 0.
        apply("SignalSourceListName", m_mapMixInputs[matrix - 1]);
        apply("OutputChannelListName", m_mapMixOutputs[matrix - 1]);
    }
}

// Lays the stored wiring and labels over the generated arrays, left and right through the same
// lambda, which differ only in element names and target maps. Panel ids run from 1 in the file, so
// id 1 goes to map index 0.
void CSignalSourceStore::ApplyArrayChannels(const TiXmlElement* root)
{
    const TiXmlElement* arrays = root ? root->FirstChildElement("IndependMatrixList") : nullptr;
    if (!arrays)
        return;
    const auto apply = [arrays](const char* listName, const char* arrayName,
                                std::array<std::map<int, tagMatrixArrayChannel>, kArrayPanels>& maps) {
        const TiXmlElement* list = arrays->FirstChildElement(listName);
        for (const TiXmlElement* a = list ? list->FirstChildElement(arrayName) : nullptr; a; a = a->NextSiblingElement()) {
            int panel = 0;
            if (!QueryDecimalAttribute(a, "id", &panel) || panel < 1 || panel > kArrayPanels)
                continue;
            for (const TiXmlElement* ch = a->FirstChildElement("channel"); ch; ch = ch->NextSiblingElement()) {
                int channel = 0;
                if (!QueryDecimalAttribute(ch, "id", &channel))
                    continue;
                // Looked up without creating, so the number of channels stays what the defaults
                // gave.
                const auto it = maps[panel - 1].find(channel);
                if (it == maps[panel - 1].end())
                    continue;
                // An attribute the element lacks keeps the generated value.
                tagMatrixArrayChannel& rec = it->second;
                // The record is changed field by field in place: an element with only an input
                // attribute moves the input and keeps output, matrix and both texts.
                QueryDecimalAttribute(ch, "input", &rec.nInput);
                QueryDecimalAttribute(ch, "output", &rec.nOutput);
                QueryDecimalAttribute(ch, "RelevantMatixIndex", &rec.RelevantMatixIndex);
                // An attribute that is present but empty does count and replaces the label; only a
                // missing one leaves the generated text.
                if (const char* name = ch->Attribute("Name"))
                    SetFixedText(rec.Name, Utf8ToWide(name));
                if (const char* description = ch->Attribute("Description"))
                    SetFixedText(rec.Description, Utf8ToWide(description));
            }
        }
    };
    apply("LeftMatrixArrayList", "LeftMatrixArray", m_mapLeftArrays);
    apply("RightMatrixArrayList", "RightMatrixArray", m_mapRightArrays);
}

// Lists and channels both count from 1 here. The answer is 0 for a list out of range, a null out,
// an unknown channel, or when the record has no text to give for the language.
int CSignalSourceStore::GetSourceName(int list, int language, int channel, QString* out) const
{
    if (list < 1 || list > kSourceLists || !out)
        return 0;
    const std::map<int, tagLangNames>& names = m_mapSources[list - 1];
    const auto it = names.find(channel);
    if (it == names.end())
        return 0;
    return it->second.GetText(out, language) ? 1 : 0;
}

// Renames a source (mode 0) or one of its modes. A list out of range or a negative mode also
// answers None, with nothing changed, so None alone does not tell that a name was stored.
XmlStoreValueFault CSignalSourceStore::SetSourceName(int list, int channel, int mode, const std::string& name)
{
    if (list < 1 || list > kSourceLists || mode < 0)
        return XmlStoreValueFault::None;
    // Value and root are both checked before the first change, so a refusal leaves map, document
    // and file as they were.
    if (const XmlStoreValueFault fault = CheckXmlStoreValue(m_docNames, name, true); fault != XmlStoreValueFault::None)
        return fault;
    TiXmlElement* root = EditableStoreRoot(m_docNames, "ROOT");
    if (!root)
        return XmlStoreValueFault::OtherRoot;
    // Set before the map changes, so that the next load parses the file even if its file check
    // would find it unchanged.
    m_bNamesSet = true;
    // Memory holds what the next load would make of the file.
    std::map<int, tagLangNames>& names = m_mapSources[list - 1];
    // A channel the map lacks is not added, because a load would pass over it too; the document
    // below still receives it.
    const auto it = names.find(channel);
    if (it != names.end()) {
        const QString wide = Utf8ToWide(name.c_str());
        if (mode == 0)
            it->second.SetAll(wide);
        else
            it->second.m_mapModes[mode].SetAll(wide);
    }

    // Every controller element of that id gets the name, as every one of them is applied by a
    // load; a file without one (a fresh folder's) gets one, or the name would be gone at the next
    // start.
    if (!FindFrom(root, "Controller", list)) {
        // Only the id is set on the new element. The loop below reaches it like any other and adds
        // the channel list and the name.
        TiXmlElement fresh("Controller");
        fresh.SetAttribute("id", list);
        root->InsertEndChild(fresh);
    }
    for (TiXmlElement* c = root->FirstChildElement("Controller"); c; c = c->NextSiblingElement()) {
        if (!HasId(c, list))
            continue;
        TiXmlElement* channels = ChildOrNew(c, "SignalSourceListName");
        TiXmlElement* target = FindFrom(channels, "channel", channel);
        if (!target) {
            TiXmlElement fresh = NamedElement("channel", channel, std::string());
            fresh.InsertEndChild(TextElement("main", name));
            channels->InsertEndChild(fresh);
        } else if (mode != 0) {
            // Only elements named sub are compared here, so a main element that happens to carry
            // an id is not taken for a mode.
            TiXmlElement* old = target->FirstChildElement("sub");
            while (old && !HasId(old, mode))
                old = old->NextSiblingElement("sub");
            // The element is replaced whole or added at the end; the channel's other children, its
            // main name among them, stay in place.
            ReplaceOrAppend(target, old, NamedElement("sub", mode, name));
        } else {
            ReplaceOrAppend(target, target->FirstChildElement("main"), TextElement("main", name));
        }
    }
    // Written once, after all matching controller elements have been changed, so the file does not
    // hold a half-made rename.
    m_namesFile.Save(m_docNames);
    return XmlStoreValueFault::None;
}

// Reads straight from the document; no map holds these names. A controller element without a name
// attribute answers 1 with an empty text, a missing element answers 0.
int CSignalSourceStore::GetControllerName(int id, std::string* out) const
{
    const TiXmlElement* root = NamesRoot();
    if (!root || !out)
        return 0;
    // Emptied before the search, so a name from an earlier call does not remain in *out when the
    // controller is missing.
    out->clear();
    const TiXmlElement* c = FindFrom(root, "Controller", id);
    if (!c)
        return 0;
    if (const char* name = c->Attribute("name"))
        *out = name;
    return 1;
}

// Writes the name to the first element of that id, the same one GetControllerName finds, so the
// two agree even when an id occurs twice. There is no map to update.
XmlStoreValueFault CSignalSourceStore::SetControllerName(int id, const std::string& name)
{
    if (id < 1 || id > kSourceLists)
        return XmlStoreValueFault::None;
    // This name is stored as an attribute and the check gets false; the setters whose name becomes
    // element text pass true.
    if (const XmlStoreValueFault fault = CheckXmlStoreValue(m_docNames, name, false); fault != XmlStoreValueFault::None)
        return fault;
    TiXmlElement* root = EditableStoreRoot(m_docNames, "ROOT");
    if (!root)
        return XmlStoreValueFault::OtherRoot;
    m_bNamesSet = true;
    if (TiXmlElement* c = FindFrom(root, "Controller", id)) {
        c->SetAttribute(std::string("name"), name);
    } else {
        TiXmlElement fresh("Controller");
        fresh.SetAttribute("id", id);
        fresh.SetAttribute(std::string("name"), name);
        // The new controller gets an empty channel list at once, which a later SetSourceName finds
        // and fills.
        fresh.InsertEndChild(TiXmlElement("SignalSourceListName"));
        root->InsertEndChild(fresh);
    }
    m_namesFile.Save(m_docNames);
    return XmlStoreValueFault::None;
}

const std::map<int, tagLangNames>& CSignalSourceStore::GetSourceList(int list) const
{
    // Lists are numbered from 1, so list 1 reads index 0, while list 0 becomes index -1 and gives
    // the empty map.
    return MapOrEmpty(m_mapSources.data(), kSourceLists, list - 1);
}

const std::map<int, tagLangNames>& CSignalSourceStore::GetMixInputs(int matrix) const
{
    return MapOrEmpty(m_mapMixInputs.data(), kMixMatrices, matrix - 1);
}

const std::map<int, tagNameSet>& CSignalSourceStore::GetMixOutputs(int matrix) const
{
    return MapOrEmpty(m_mapMixOutputs.data(), kMixMatrices, matrix - 1);
}

namespace {

// One lookup for both sides of a mix matrix, whatever the record type. The answer tells whether
// the channel exists; with a null out it serves as a mere test, and the result of the text lookup
// does not change it.
template <class Names>
int MixText(const std::map<int, Names>& names, int channel, QString* out, int language)
{
    const auto it = names.find(channel);
    if (it == names.end())
        return 0;
    if (out)
        it->second.GetText(out, language);
    return 1;
}

}  // namespace

int CSignalSourceStore::GetMixSourceText(int matrix, int channel, QString* out, int language) const
{
    // A matrix number below 1 is read as matrix 1, so 0 and 1 give the same input name. The output
    // getter below has no such rule: there 0 meets the empty map and answers 0.
    return MixText(GetMixInputs(std::max(matrix, 1)), channel, out, language);
}

int CSignalSourceStore::GetMixOutputText(int matrix, int channel, QString* out, int language) const
{
    return MixText(GetMixOutputs(matrix), channel, out, language);
}

const std::map<int, tagMatrixArrayChannel>& CSignalSourceStore::GetLeftArray(int panel) const
{
    // Panels count from 0 here, unlike the source lists and mix matrices, so the number is used as
    // the index without a shift.
    return MapOrEmpty(m_mapLeftArrays.data(), kArrayPanels, panel);
}

const std::map<int, tagMatrixArrayChannel>& CSignalSourceStore::GetRightArray(int panel) const
{
    return MapOrEmpty(m_mapRightArrays.data(), kArrayPanels, panel);
}

XmlStoreValueFault CSignalSourceStore::SetLeftArrayChannel(int panel, int channel, const tagMatrixArrayChannel& record)
{
    return SetArrayChannel(true, panel, channel, record);
}

XmlStoreValueFault CSignalSourceStore::SetRightArrayChannel(int panel, int channel, const tagMatrixArrayChannel& record)
{
    return SetArrayChannel(false, panel, channel, record);
}

// The common body of the two array setters; left picks both the map and the element names, which
// must stay paired as ApplyArrayChannels reads them.
XmlStoreValueFault CSignalSourceStore::SetArrayChannel(bool left, int panel, int channel,
                                                       const tagMatrixArrayChannel& record)
{
    if (panel < 0 || panel >= kArrayPanels)
        return XmlStoreValueFault::None;
    // The texts are converted from the record's fixed buffers once, and the same strings are then
    // checked and written, so what passed the check is what reaches the file.
    const std::string name = WideToUtf8(FixedText(record.Name));
    const std::string description = WideToUtf8(FixedText(record.Description));
    // Both texts are tested in one call before anything changes; a description that is refused
    // therefore also keeps the name and wiring from being stored.
    if (const XmlStoreValueFault fault = CheckXmlStoreValues(m_docNames, {}, {name, description});
        fault != XmlStoreValueFault::None)
        return fault;
    TiXmlElement* root = EditableStoreRoot(m_docNames, "ROOT");
    if (!root)
        return XmlStoreValueFault::OtherRoot;
    m_bNamesSet = true;
    (left ? m_mapLeftArrays : m_mapRightArrays)[panel][channel] = record;
    // Walks down the path the loader reads, making each missing level on the way. Panel 2 of the
    // left side ends in the LeftMatrixArray element with id 3.
    TiXmlElement* list = ChildOrNew(ChildOrNew(root, "IndependMatrixList"), left ? "LeftMatrixArrayList" : "RightMatrixArrayList");
    TiXmlElement* array = IdChildOrNew(list, left ? "LeftMatrixArray" : "RightMatrixArray", panel + 1);
    // Built with all six attributes, because it takes the place of the old element entirely and
    // anything not set here would be lost from the file.
    TiXmlElement fresh("channel");
    fresh.SetAttribute("id", channel);
    fresh.SetAttribute(std::string("Name"), name);
    fresh.SetAttribute("input", record.nInput);
    fresh.SetAttribute("output", record.nOutput);
    fresh.SetAttribute("RelevantMatixIndex", record.RelevantMatixIndex);
    fresh.SetAttribute(std::string("Description"), description);
    ReplaceOrAppend(array, FindFrom(array, "channel", channel), fresh);
    m_namesFile.Save(m_docNames);
    return XmlStoreValueFault::None;
}

XmlStoreValueFault CSignalSourceStore::SetMixSourceName(int matrix, int channel, const QString& name)
{
    if (matrix < 1 || matrix > kMixMatrices)
        return XmlStoreValueFault::None;
    if (const XmlStoreValueFault fault = CheckXmlStoreValue(m_docNames, WideToUtf8(name), true);
        fault != XmlStoreValueFault::None)
        return fault;
    // The root is not used here, but the call must succeed before memory changes: WriteMixName
    // fetches it again and relies on it being there.
    if (!EditableStoreRoot(m_docNames, "ROOT"))
        return XmlStoreValueFault::OtherRoot;
    m_bNamesSet = true;
    // Only an input the store holds is renamed in memory: the tree lists no other.
    std::map<int, tagLangNames>& inputs = m_mapMixInputs[matrix - 1];
    if (const auto it = inputs.find(channel); it != inputs.end())
        it->second.SetAll(name);
    // The document gets the name even when memory holds no such input.
    WriteMixName(matrix, "SignalSourceListName", channel, name);
    return XmlStoreValueFault::None;
}

XmlStoreValueFault CSignalSourceStore::SetMixOutputName(int matrix, int channel, const QString& name)
{
    if (matrix < 1 || matrix > kMixMatrices)
        return XmlStoreValueFault::None;
    if (const XmlStoreValueFault fault = CheckXmlStoreValue(m_docNames, WideToUtf8(name), true);
        fault != XmlStoreValueFault::None)
        return fault;
    if (!EditableStoreRoot(m_docNames, "ROOT"))
        return XmlStoreValueFault::OtherRoot;
    m_bNamesSet = true;
    // The index access creates the output when the map does not hold it yet, unlike the inputs
    // above, which are only renamed.
    m_mapMixOutputs[matrix - 1][channel].SetAll(name);
    WriteMixName(matrix, "OutputChannelListName", channel, name);
    return XmlStoreValueFault::None;
}

// Writes one channel name into the document and saves. The caller must have checked the value, the
// matrix range and the root, as nothing is tested again here.
void CSignalSourceStore::WriteMixName(int matrix, const char* list, int channel, const QString& name)
{
    TiXmlElement* root = EditableStoreRoot(m_docNames, "ROOT");
    TiXmlElement* mix = IdChildOrNew(ChildOrNew(root, "MixMatrixList"), "MixMatrix", matrix);
    TiXmlElement* names = ChildOrNew(mix, list);
    // The search starts at the first channel element of this side's list, so the same channel
    // number on the other side of the matrix is not touched.
    ReplaceOrAppend(names, FindFrom(names, "channel", channel), NamedElement("channel", channel, WideToUtf8(name)));
    m_namesFile.Save(m_docNames);
}

// ---- Window names ----------------------------------------------------------------------------

namespace {

// The panel counts from 1 in section names, while the maps count from 0; callers do the shift. The
// store's panel 0 has its count in "Panel_1_WinNameList".
QString WinListSection(int panel)
{
    return QStringLiteral("Panel_%1_WinNameList").arg(panel);
}

// Panel 1 and number 3 give "Panel_1_win_3". The number is a running one within the panel; the
// window's own number stands inside the section as WinId.
QString WinSection(int panel, int k)
{
    return QStringLiteral("Panel_%1_win_%2").arg(panel).arg(k);
}

// The numbers k from 1 to count, ascending, for which the file has a section Panel_<panel>_win_<k>.
// Reading them instead of every k up to the count gives the same names, and a damaged count of
// two thousand million does not stall the load.
std::vector<int> WindowSectionNumbers(const QStringList& sections, int panel, int count)
{
    // Compiled once for all calls. Case is ignored, as it is for profile section names on Windows,
    // and a leading zero is refused, so one number has one spelling.
    static const QRegularExpression pattern(QStringLiteral("^panel_([1-9][0-9]{0,9})_win_([1-9][0-9]{0,9})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The set sorts the numbers and drops repeats, such as two sections that differ only in case.
    std::set<int> numbers;
    for (const QString& section : sections) {
        const QRegularExpressionMatch match = pattern.match(section);
        if (!match.hasMatch())
            continue;
        bool panelOk = false;
        bool numberOk = false;
        // Ten digits can exceed an int: 3000000000 matches the pattern, but toInt reports failure
        // and the section is skipped.
        const int p = match.captured(1).toInt(&panelOk);
        const int k = match.captured(2).toInt(&numberOk);
        if (panelOk && numberOk && p == panel && k <= count)
            numbers.insert(k);
    }
    return std::vector<int>(numbers.begin(), numbers.end());
}

// Cut as the loader reads a name back, at whole characters.
QString CutWindowName(const QString& name)
{
    // Applied before a name enters the map, so the program shows the same text before and after a
    // restart.
    return CutWholeCharacters(name, CSignalSourceStore::kWindowNameChars);
}

}  // namespace

// Rebuilds the window names from the profile file. The map and the list of unsaved panels are
// emptied together, since an entry left in that list would later write panels of the new file for
// edits made to the old one.
void CSignalSourceStore::LoadWindowNames(const QString& path)
{
    // A load drops what was held for the last file's next save, as its notice said.
    ForgetHeldStoreEdits(&m_mapWindowNames);
    m_unsavedWindowPanels.clear();
    m_strWinNamePath = path;
    m_mapWindowNames.clear();
    // The section names are read once and searched again for each panel.
    const QStringList sections = platform::GetPrivateProfileSectionNames(path);
    for (int panel = 1; panel <= kWalls; ++panel) {
        // A missing list section counts as 0, and the panel then loads no names even if window
        // sections exist.
        const int count = platform::GetPrivateProfileInt(WinListSection(panel), QStringLiteral("WinCount"), 0, path);
        for (int k : WindowSectionNumbers(sections, panel, count)) {
            const QString section = WinSection(panel, k);
            const int window = platform::GetPrivateProfileInt(section, QStringLiteral("WinId"), 0, path);
            // The size is one more than the longest name because, as in the Windows call, it
            // includes the closing null character.
            const QString name = platform::GetPrivateProfileString(section, QStringLiteral("WinName"), QString(), path,
                                                                   kWindowNameChars + 1);
            // An empty or missing name makes no entry. The map is keyed by window number alone, so
            // a window listed again replaces the earlier entry; the panel is stored counted from
            // 0.
            if (!name.isEmpty())
                m_mapWindowNames[window] = tagWindowName{panel - 1, window, name};
        }
    }
}

int CSignalSourceStore::FindWindowName(int /*panel*/, int window, tagWindowName* out) const
{
    // Window numbers carry their group, so the number alone finds the entry.
    const auto it = m_mapWindowNames.find(window);
    // A null out also answers 0, even when the name exists.
    if (it == m_mapWindowNames.end() || !out)
        return 0;
    *out = it->second;
    return 1;
}

// Changes the name in memory, then saves the panels concerned. A failed save does not show in the
// answer: it is told through the notice, and the name stays in memory.
XmlStoreValueFault CSignalSourceStore::SetWindowName(int panel, int window, const QString& name)
{
    if (panel < 0 || panel >= kWalls || window < 0)
        return XmlStoreValueFault::None;
    // The value is tested by the general rule alone, as the profile file has no document to check
    // against.
    if (const XmlStoreValueFault fault = StoreValueRule(name.toStdString()); fault != XmlStoreValueFault::None)
        return fault;
    // Stays -1 unless the window moves to another panel; only then is a second panel written.
    int leftPanel = -1;
    const auto it = m_mapWindowNames.find(window);
    if (it != m_mapWindowNames.end()) {
        if (it->second.nPanel != panel)
            leftPanel = it->second.nPanel;
        it->second.nPanel = panel;
        it->second.strName = CutWindowName(name);
    } else {
        m_mapWindowNames[window] = tagWindowName{panel, window, CutWindowName(name)};
    }
    // The entry already carries its new panel here, so this save lists it and the one for the old
    // panel no longer counts it.
    SaveWindowNames(panel);
    // The panel the name left still lists it; a later panel's entry wins on loading, an earlier
    // one's does not, so without this the old name would come back at the next start.
    if (leftPanel >= 0)
        SaveWindowNames(leftPanel);
    return XmlStoreValueFault::None;
}

// Writes one panel's whole list: the count, then one numbered section for each name. True means
// the file holds the panel, or that no file is set; false means the panel is kept for a later try.
bool CSignalSourceStore::SaveWindowNames(int panel)
{
    // Before a load has named a file there is nothing to write to, and the names simply live in
    // memory.
    if (m_strWinNamePath.isEmpty())
        return true;
    const QString& path = m_strWinNamePath;
    // Opened before the first write and committed after the last; success needs both the commit
    // and each single write.
    platform::ProfileBatch batch(path);
    // Counted in a pass of its own because the count is written before the sections.
    int count = 0;
    for (const auto& entry : m_mapWindowNames) {
        if (entry.second.nPanel == panel)
            ++count;
    }
    // A file that cannot be read is not written either: each write says so.
    bool written = platform::WritePrivateProfileString(WinListSection(panel + 1), QStringLiteral("WinCount"),
                                                       QString::number(count), path);
    // Sections numbered above the count stay in the file; the count keeps them from being read.
    int k = 0;
    // The sections are numbered afresh at each save, without gaps. If a panel had three names and
    // now has two, sections 1 and 2 are rewritten, the count is 2 and section 3 is no longer read.
    for (const auto& [window, entry] : m_mapWindowNames) {
        if (entry.nPanel != panel)
            continue;
        const QString section = WinSection(panel + 1, ++k);
        // The write stands left of the && so that it runs even after an earlier one failed; turned
        // round, the first failure would skip the rest.
        written = platform::WritePrivateProfileString(section, QStringLiteral("WinId"), QString::number(window), path) &&
                  written;
        written = platform::WritePrivateProfileString(section, QStringLiteral("WinName"), entry.strName, path) && written;
    }
    // The names stay in the program and go with the panel's next save that succeeds.
    if (batch.Commit() && written) {
        // Taken out before the emptiness test below, which must see only the other panels still
        // waiting.
        m_unsavedWindowPanels.erase(panel);
        // Another panel's names held still wait: the file is told written once none does.
        if (m_unsavedWindowPanels.empty())
            NotifyStoreLoadedOrSaved(path);
        return true;
    }
    m_unsavedWindowPanels.insert(panel);
    // The map's address is the key of the held edits, the same one LoadWindowNames uses to forget
    // them. The callback retries all waiting panels, not just this one, because they share the
    // file and the key.
    NotifyStoreNotSaved(path, true, {&m_mapWindowNames, [this] { return SaveEveryWindowName(); }});
    return false;
}

// Tries each panel whose last save failed. One that fails again does not stop the others, but
// makes the answer false.
bool CSignalSourceStore::SaveEveryWindowName()
{
    bool written = true;
    // Runs over a copy, because SaveWindowNames removes panels from the member set as they
    // succeed, which would break a loop over the set itself.
    for (const int panel : std::set<int>(m_unsavedWindowPanels))
        written = SaveWindowNames(panel) && written;
    return written;
}

// ---- Output-channel names of the wall ------------------------------------------------------------

int CSignalSourceStore::LoadWallChannels(const QString& path)
{
    // Cleared before the file is tried, so a folder without a file shows no names of the previous
    // one. The source names follow the opposite rule and survive a failed load.
    for (auto& map : m_mapWallChannels)
        map.clear();
    m_strWallChannelPath = path;
    if (!m_wallChannelFile.Load(m_docWallChannels, path))
        return 0;
    // Screens are numbered from 1 in the file and kept from 0, so screen 2 fills map index 1.
    const TiXmlElement* root = m_docWallChannels.FirstChildElement("ROOT");
    for (const TiXmlElement* s = root ? root->FirstChildElement("screen") : nullptr; s; s = s->NextSiblingElement()) {
        int wall = 0;
        if (!QueryDecimalAttribute(s, "id", &wall) || wall < 1 || wall > kWalls)
            continue;
        for (const TiXmlElement* ch = s->FirstChildElement("channel"); ch; ch = ch->NextSiblingElement()) {
            int channel = 0;
            if (!QueryDecimalAttribute(ch, "id", &channel))
                continue;
            // A channel without text still gets an entry, with empty names, so the record can be
            // found although it says nothing.
            tagNameSet names;
            if (const char* text = ElementText(ch))
                names.SetAll(Utf8ToWide(text));
            // The first element of a number holds.
            m_mapWallChannels[wall - 1].emplace(channel, names);
        }
    }
    return 1;
}

// The wall counts from 0. The record is emptied before the lookup, so after a 0 the caller holds a
// blank record and not the one from an earlier call.
int CSignalSourceStore::GetWallChannelRecord(int wall, int channel, tagNameSet* out) const
{
    if (!out)
        return 0;
    out->Clear();
    if (wall < 0 || wall >= kWalls)
        return 0;
    const auto it = m_mapWallChannels[wall].find(channel);
    if (it == m_mapWallChannels[wall].end())
        return 0;
    *out = it->second;
    return 1;
}

// Sets one text for the channel by building a full name set and passing it to the overload below.
// The text is tested here first, in its original form, before it goes into the set.
int CSignalSourceStore::SetWallChannelName(int wall, int channel, const QString& name, XmlStoreValueFault* fault)
{
    if (const XmlStoreValueFault why = StoreValueRule(name.toStdString()); why != XmlStoreValueFault::None) {
        if (fault)
            *fault = why;
        return 0;
    }
    tagNameSet names;
    names.SetAll(name);
    return SetWallChannelName(wall, channel, &names, fault);
}

int CSignalSourceStore::SetWallChannelName(int wall, int channel, const tagNameSet* names, XmlStoreValueFault* fault)
{
    // Reset first, so a 0 together with None tells the caller that the wall, the channel or the
    // names pointer was not usable, and any other value says why the text or the document was
    // refused.
    if (fault)
        *fault = XmlStoreValueFault::None;
    if (wall < 0 || wall >= kWalls || channel < 1 || !names)
        return 0;
    // The file has one text for a channel, taken from language 0, while memory keeps the whole set
    // until the next load.
    const std::string text = WideToUtf8(names->Text(0));
    XmlStoreValueFault why = CheckXmlStoreValue(m_docWallChannels, text, true);
    // A fresh controller folder has no file yet: the first name makes the root the load reads.
    TiXmlElement* root = why == XmlStoreValueFault::None ? EditableStoreRoot(m_docWallChannels, "ROOT") : nullptr;
    // The root is asked for only when the value has passed, so a null root after a good value can
    // only mean that the document has another root.
    if (why == XmlStoreValueFault::None && !root)
        why = XmlStoreValueFault::OtherRoot;
    if (why != XmlStoreValueFault::None) {
        if (fault)
            *fault = why;
        return 0;
    }
    // Reached only after all checks, so map and document change together or not at all.
    m_mapWallChannels[wall][channel] = *names;

    const TiXmlElement fresh = NamedElement("channel", channel, text);
    bool screenFound = false;
    // Each screen element with this id gets the name, and the one fresh element serves them all
    // because TinyXML inserts copies.
    for (TiXmlElement* s = root->FirstChildElement("screen"); s; s = s->NextSiblingElement()) {
        if (!HasId(s, wall + 1))
            continue;
        screenFound = true;
        ReplaceOrAppend(s, FindFrom(s, "channel", channel), fresh);
    }
    // The new screen receives the channel before it is inserted: the document takes a copy, and
    // later changes to the local element would not reach it.
    if (!screenFound) {
        TiXmlElement screen("screen");
        screen.SetAttribute("id", wall + 1);
        screen.InsertEndChild(fresh);
        root->InsertEndChild(screen);
    }
    m_wallChannelFile.Save(m_docWallChannels);
    return 1;
}

// ---- Camera lists and the video matrix ----------------------------------------------------------

int CSignalSourceStore::SetCameraListDefaults()
{
    // Gives the second camera list its title and cameras 1 to 4, one more than the constructor
    // gives the first list. Cameras with other numbers already in the map stay.
    m_CameraList2.m_Title = FixedNames(kCameraListTitle2);
    for (int camera = 1; camera <= 4; ++camera)
        m_CameraList2.m_mapCameras[camera] = NumberedNames(kCameraFormats, camera);
    return 1;
}

int CSignalSourceStore::GetVideoMatrixInputName(int /*kind*/, int /*input*/, int /*value*/, QString* /*out*/) const
{
    return 0;
}
