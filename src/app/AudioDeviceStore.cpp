#include "app/AudioDeviceStore.h"

#include "app/FixedText.h"
#include "app/Helpers.h"

#include <array>
#include <set>
#include <utility>

namespace {

using NameFormats = std::array<const char16_t*, kNameLanguageCount>;

// Generated names, %1 the channel, in language order.
const NameFormats kInputFormats = {u"音频输入%1", u"音頻輸入%1", u"AudioInput %1",
                                   u"AudioInput %1", u"AudioInput %1", u"AudioInput %1"};
const NameFormats kOutputFormats = {u"音频输出 %1", u"音頻輸出 %1", u"Audio Output %1",
                                    u"Audio Output %1", u"Audio Output %1", u"Audio Output %1"};

std::map<int, tagNameSet> DefaultChannels(const NameFormats& formats)
{
    std::map<int, tagNameSet> channels;
    for (int channel = 1; channel <= CAudioDeviceStore::kChannels; ++channel) {
        tagNameSet names;
        for (int language = 0; language < kNameLanguageCount; ++language)
            names.SetText(language, QString::fromUtf16(formats[language]).arg(channel));
        channels.emplace(channel, names);
    }
    return channels;
}

// The same for every device: built once, copied by each load.
const std::map<int, tagNameSet>& DefaultInputs()
{
    static const std::map<int, tagNameSet> defaults = DefaultChannels(kInputFormats);
    return defaults;
}

const std::map<int, tagNameSet>& DefaultOutputs()
{
    static const std::map<int, tagNameSet> defaults = DefaultChannels(kOutputFormats);
    return defaults;
}

QString CutLongName(QString name)
{
    return name.size() <= CAudioDeviceStore::kLongName ? name : CAudioDeviceStore::CutName(std::move(name));
}

bool AudioHasId(const TiXmlElement* e, int id)
{
    int value = 0;
    return QueryDecimalAttribute(e, "id", &value) && value == id;
}

// The first element of that name below parent whose id is `id`.
TiXmlElement* FindById(TiXmlElement* parent, const char* name, int id)
{
    for (TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
        if (AudioHasId(e, id))
            return e;
    }
    return nullptr;
}

TiXmlElement* DevicesElement(TiXmlDocument& doc)
{
    TiXmlElement* factory = doc.FirstChildElement("factory");
    return factory ? factory->FirstChildElement("devices") : nullptr;
}

// A new channel element; its attributes in the given order, as the renaming has always written
// them.
TiXmlElement NewChannel(int channel, const char* first, const std::string& firstValue, const char* second,
                        const std::string& secondValue)
{
    TiXmlElement e("channel");
    e.SetAttribute("id", channel);
    e.SetAttribute(first, firstValue);
    e.SetAttribute(second, secondValue);
    return e;
}

}  // namespace

CAudioDeviceStore::CAudioDeviceStore() = default;

CAudioDeviceStore& CAudioDeviceStore::GetInstance()
{
    // Never freed: the audio dialogs may still ask while the program winds down.
    static CAudioDeviceStore* store = new CAudioDeviceStore;
    return *store;
}

int CAudioDeviceStore::Load(const QString& path)
{
    m_strPath = path;
    // A file that does not load (missing, empty, damaged) still gives every channel its
    // generated name, so a rename has a channel to name: it makes the file, or is told as not
    // written where the file cannot be.
    const bool loaded = m_file.Load(m_doc, path);
    // Loaded again at each change of controller: nothing of the one before stays.
    for (int d = 0; d < kDevices; ++d) {
        m_mapInputNames[d].clear();
        m_mapOutputNames[d].clear();
        m_mapInputNames[d].insert(DefaultInputs().begin(), DefaultInputs().end());
        m_mapOutputNames[d].insert(DefaultOutputs().begin(), DefaultOutputs().end());
    }
    if (!loaded)
        return 0;

    TiXmlElement* devices = DevicesElement(m_doc);
    // The renaming writes into the first element of a channel, so that is the one that holds.
    std::set<std::pair<int, int>> seen;
    for (TiXmlElement* d = devices ? devices->FirstChildElement("device") : nullptr; d;
         d = d->NextSiblingElement("device")) {
        int device = 0;
        if (!QueryDecimalAttribute(d, "id", &device) || !IsDevice(device))
            continue;
        for (TiXmlElement* c = d->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel")) {
            int channel = 0;
            if (!QueryDecimalAttribute(c, "id", &channel) || !seen.emplace(device, channel).second)
                continue;
            // Renaming one side of a channel the file did not list writes "" for the other side;
            // an empty name therefore keeps the generated one instead of blanking the header.
            const auto apply = [channel](ChannelNames& map, const char* text) {
                const auto it = map.find(channel);
                if (text && *text && it != map.end())
                    it->second.SetAll(CutLongName(Utf8ToWide(text)));
            };
            apply(m_mapInputNames[device - 1], c->Attribute("InputName"));
            apply(m_mapOutputNames[device - 1], c->Attribute("OutputName"));
        }
    }
    return 1;
}

void CAudioDeviceStore::GetName(const ChannelNames* maps, int device, int channel, QString* out, int language) const
{
    if (!out || !IsDevice(device))
        return;
    const auto it = maps[device - 1].find(channel);
    if (it != maps[device - 1].end())
        *out = it->second.Text(language);
}

void CAudioDeviceStore::GetInputName(int device, int channel, QString* out, int language) const
{
    GetName(m_mapInputNames, device, channel, out, language);
}

void CAudioDeviceStore::GetOutputName(int device, int channel, QString* out, int language) const
{
    GetName(m_mapOutputNames, device, channel, out, language);
}

XmlStoreValueFault CAudioDeviceStore::SetInputName(int device, int channel, const std::string& utf8Name)
{
    return SetName(true, device, channel, utf8Name);
}

XmlStoreValueFault CAudioDeviceStore::SetOutputName(int device, int channel, const std::string& utf8Name)
{
    return SetName(false, device, channel, utf8Name);
}

XmlStoreValueFault CAudioDeviceStore::SetName(bool input, int device, int channel, const std::string& utf8Name)
{
    // Refused whole before the name is read as a C string, which would end it at the NUL.
    if (const XmlStoreValueFault fault = StoreValueRule(utf8Name); fault != XmlStoreValueFault::None)
        return fault;
    if (!IsDevice(device))
        return XmlStoreValueFault::None;
    ChannelNames& map = (input ? m_mapInputNames : m_mapOutputNames)[device - 1];
    const auto it = map.find(channel);
    if (it == map.end())
        return XmlStoreValueFault::None;
    // Cut as the next load would cut it, and an empty name gives the generated one back, so the
    // name shown now is the one shown after a restart.
    const QString name = CutLongName(Utf8ToWide(utf8Name.c_str()));
    const std::string text = WideToUtf8(name);
    if (const XmlStoreValueFault fault = CheckXmlStoreValue(m_doc, text, false); fault != XmlStoreValueFault::None)
        return fault;
    // A fresh folder has no file yet: the first name makes the list the load reads.
    TiXmlElement* factory = EditableStoreRoot(m_doc, "factory");
    if (!factory)
        return XmlStoreValueFault::OtherRoot;
    if (name.isEmpty())
        it->second = (input ? DefaultInputs() : DefaultOutputs()).at(channel);
    else
        it->second.SetAll(name);

    TiXmlElement* devices = factory->FirstChildElement("devices");
    if (!devices)
        devices = factory->InsertEndChild(TiXmlElement("devices"))->ToElement();
    const char* attribute = input ? "InputName" : "OutputName";
    if (TiXmlElement* d = FindById(devices, "device", device)) {
        if (TiXmlElement* c = FindById(d, "channel", channel))
            c->SetAttribute(attribute, text);
        else if (input)
            d->InsertEndChild(NewChannel(channel, "InputName", text, "OutputName", std::string()));
        else
            d->InsertEndChild(NewChannel(channel, "InputName", std::string(), "OutputName", text));
    } else {
        TiXmlElement fresh("device");
        fresh.SetAttribute("id", device);
        if (input)
            fresh.InsertEndChild(NewChannel(channel, "InputName", text, "OutputName", std::string()));
        else
            fresh.InsertEndChild(NewChannel(channel, "OutputName", text, "InputName", std::string()));
        devices->InsertEndChild(fresh);
    }
    m_file.Save(m_doc);
    return XmlStoreValueFault::None;
}

QString CAudioDeviceStore::CutName(QString name)
{
    return CutWholeCharacters(name, kCutName);
}
