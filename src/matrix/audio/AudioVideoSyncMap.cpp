/*
 * Joins two tables to make audio follow video: an input record gives the audio device and its
 * input for a picture, an output record gives the audio output for a window. Load fills both
 * tables and the mode from one controller's element and keeps the parsed document. The save
 * methods replace one table, rebuild its panel inside that document and write it back, so other
 * controllers' elements survive. Switching and closing look up the tables in memory, and the mode
 * decides whether the matrix manager or the card layout receives the call.
 */
#include "matrix/audio/AudioVideoSyncMap.h"

#include "app/Log.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioCardLayout.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// The source type of an audio card's input.
constexpr int kAudioCardSourceType = 13;

// An attribute that is there sets the field; one that is not leaves it.
void ReadField(const TiXmlElement* element, const char* name, int* field)
{
    QueryDecimalAttribute(element, name, field);
}

// "1" enables; any other text disables.
void ReadEnable(const TiXmlElement* element, int* enable)
{
    // A missing attribute keeps the value already there, which for a quarter picture is that of
    // the quarter before it.
    if (const char* text = element->Attribute("enable"))
        *enable = std::strcmp(text, "1") == 0 ? 1 : 0;
}

TiXmlElement* AppendChild(TiXmlNode* parent, const char* name)
{
    // The parent owns the new element from here on, so callers must not delete the returned
    // pointer.
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

void SetAudioFields(TiXmlElement* element, const tagAVSyncInputChannel& r)
{
    // Shared by whole inputs and quarters. The number of a quarter is not written here, since a
    // whole input's element carries none.
    element->SetAttribute("device_id", r.device_id);
    element->SetAttribute("device_input", r.device_input);
    element->SetAttribute("enable", r.enable);
}

}  // namespace

void tagAVSyncOutputChannel::GetIds(int* deviceId, int* deviceOutput, int* windId) const
{
    if (deviceId)
        *deviceId = device_id;
    if (deviceOutput)
        *deviceOutput = device_output;
    if (windId)
        *windId = WindId;
}

CAudioVideoSyncMap* CAudioVideoSyncMap::GetInstance()
{
    // Built on the first call. The map keeps references to both objects, not copies, so they must
    // outlive it.
    static CAudioVideoSyncMap map(CMatrixManager::GetInstance(), CAudioCardLayout::GetInstance());
    return &map;
}

CAudioVideoSyncMap::CAudioVideoSyncMap(CMatrixManager& matrices, CAudioCardLayout& cards)
    : m_matrices(matrices), m_cards(cards)
{
    ResetOutputTable();
}

void CAudioVideoSyncMap::ResetOutputTable()
{
    // Replacing the records wholesale also puts output and window back to -1. The numbering that
    // follows makes record n sit at place n - 1, which Load relies on to find a record by its id.
    m_vecOutputs.assign(kDefaultOutputRecords, {});
    for (int i = 0; i < kDefaultOutputRecords; ++i) {
        m_vecOutputs[i].id = i + 1;
        m_vecOutputs[i].device_id = i + 1;
    }
}

// ---- The file ----

int CAudioVideoSyncMap::Load(int controllerId, QString path)
{
    // Set before the read, so the getters name the requested file and controller even when the
    // load returns 0.
    m_strPath = path;
    m_nControllerId = controllerId;
    if (!m_file.Load(m_doc, path))
        return 0;
    // The table holds every controller's outputs in turn: bindings of the controller read before
    // must not stay for records this one does not name.
    m_vecInputs.clear();
    ResetOutputTable();
    // A file without this root, or without the controller, still counts as read: the result is 1,
    // with no input records and the default output table.
    const TiXmlElement* root = m_doc.FirstChildElement("ROOT");
    for (const TiXmlElement* controller = root ? root->FirstChildElement("Controller") : nullptr; controller;
         controller = controller->NextSiblingElement("Controller")) {
        int id = 0;
        if (!QueryDecimalAttribute(controller, "id", &id) || id != controllerId)
            continue;
        // The odd spelling is part of the file format: EditableController writes the attribute
        // under the same name. Only the exact text "Matrix" selects the matrix; any other value
        // selects the cards.
        if (const char* type = controller->Attribute("MapDevcieType"))
            m_bMatrixMode = std::strcmp(type, "Matrix") == 0 ? 1 : 0;
        const TiXmlElement* inputs = controller->FirstChildElement("inputPanel");
        for (const TiXmlElement* channel = inputs ? inputs->FirstChildElement("channel") : nullptr; channel;
             channel = channel->NextSiblingElement("channel")) {
            // A fresh record for each channel, so values carried from quarter to quarter never
            // cross into another input. Its picture number starts at 0, which is what marks a
            // whole input.
            tagAVSyncInputChannel record;
            if (!QueryDecimalAttribute(channel, "id", &record.id))
                continue;
            // A channel with this element is taken as a whole input, and any quarters beside it
            // are not read.
            if (const TiXmlElement* whole = channel->FirstChildElement("main")) {
                ReadField(whole, "device_id", &record.device_id);
                ReadField(whole, "device_input", &record.device_input);
                ReadEnable(whole, &record.enable);
                m_vecInputs.push_back(record);
                continue;
            }
            // A quarter that leaves a field out keeps the one of the quarter before it; one
            // without its number belongs to no picture.
            for (const TiXmlElement* sub = channel->FirstChildElement("sub"); sub; sub = sub->NextSiblingElement("sub")) {
                if (!QueryDecimalAttribute(sub, "id", &record.main))
                    continue;
                ReadField(sub, "device_id", &record.device_id);
                ReadField(sub, "device_input", &record.device_input);
                ReadEnable(sub, &record.enable);
                // Pushes a copy, and the same record then serves the next quarter. If quarter 1
                // names device 2 and quarter 2 names none, quarter 2 is stored with device 2 as
                // well.
                m_vecInputs.push_back(record);
            }
        }
        const TiXmlElement* outputs = controller->FirstChildElement("outputPanel");
        for (const TiXmlElement* channel = outputs ? outputs->FirstChildElement("channel") : nullptr; channel;
             channel = channel->NextSiblingElement("channel")) {
            int id = 0;
            if (!QueryDecimalAttribute(channel, "id", &id))
                continue;
            // The table never grows on load: it is numbered 1 up, so the id is the place.
            if (id < 1 || id > static_cast<int>(m_vecOutputs.size()) || m_vecOutputs[id - 1].id != id)
                continue;
            // A reference, so the fields go straight into the table. Attributes the channel leaves
            // out keep the defaults set by the reset.
            tagAVSyncOutputChannel& record = m_vecOutputs[id - 1];
            ReadField(channel, "device_id", &record.device_id);
            // Files of old versions name the window only by the output.
            if (QueryDecimalAttribute(channel, "device_output", &record.device_output))
                record.WindId = record.device_output;
            // Must come after the output was read, so that an explicit window wins. Output 3 alone
            // binds window 3; output 3 with WindId 7 binds window 7.
            ReadField(channel, "WindId", &record.WindId);
        }
        // Only the first element with the controller's id is read. EditableController also stops
        // at the first match, so a save edits the element that was loaded.
        break;
    }
    return 1;
}

bool CAudioVideoSyncMap::CanEdit()
{
    // A damaged file tells its own refusal: the edit stays in the map for this run alone.
    if (m_file.IsDamaged())
        m_file.Save(m_doc);
    return !m_file.IsDamaged() && m_file.GetState() != CXmlStoreFile::State::NotLoaded;
}

bool CAudioVideoSyncMap::RefusesOtherRoot(XmlStoreValueFault* fault) const
{
    // A document with no element at all is not another's: a save may then create the root. A
    // leading declaration or comment does not count as an element.
    const bool otherRoot = !m_doc.FirstChildElement("ROOT") && m_doc.FirstChildElement();
    // Written in both cases, so the caller need not clear it beforehand.
    if (fault)
        *fault = otherRoot ? XmlStoreValueFault::OtherRoot : XmlStoreValueFault::None;
    return otherRoot;
}

TiXmlElement* CAudioVideoSyncMap::EditableController(int controllerId)
{
    // The declaration has to be the first node, so it is added before the root is made, and only
    // when the document holds nothing yet.
    if (!m_doc.FirstChild())
        m_doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = EditableStoreRoot(m_doc, "ROOT");
    TiXmlElement* controller = root->FirstChildElement("Controller");
    for (; controller; controller = controller->NextSiblingElement("Controller")) {
        int id = 0;
        // Leaving the loop here keeps the pointer on the match; running to the end leaves it null,
        // which the next step takes as missing.
        if (QueryDecimalAttribute(controller, "id", &id) && id == controllerId)
            break;
    }
    if (!controller) {
        controller = AppendChild(root, "Controller");
        controller->SetAttribute("id", controllerId);
    }
    // Saving either panel also writes the current mode, so a change through SetMatrixMode reaches
    // the file with the next save.
    controller->SetAttribute("MapDevcieType", m_bMatrixMode ? "Matrix" : "AudioCard");
    return controller;
}

TiXmlElement* CAudioVideoSyncMap::EmptiedPanel(TiXmlElement* controller, const char* name)
{
    TiXmlElement* panel = controller->FirstChildElement(name);
    if (!panel)
        return AppendChild(controller, name);
    // The first channel is looked up afresh each time, because RemoveChild deletes the node and a
    // kept pointer would dangle. Other children of the panel stay.
    while (TiXmlElement* channel = panel->FirstChildElement("channel"))
        panel->RemoveChild(channel);
    return panel;
}

int CAudioVideoSyncMap::SaveInputPanel(int controllerId, std::vector<tagAVSyncInputChannel> inputs,
                                       XmlStoreValueFault* fault)
{
    // Tested before the list is taken over, so a refusal leaves the map unchanged.
    if (RefusesOtherRoot(fault))
        return 0;
    // The map takes the new list before the file is considered, so switching uses it even when
    // nothing can be written.
    m_vecInputs = std::move(inputs);
    if (!CanEdit())
        return 0;
    TiXmlElement* panel = EmptiedPanel(EditableController(controllerId), "inputPanel");
    // A channel being gathered stays outside the document, owned by this function, until its
    // fourth quarter arrives. Quarters are counted in list order and the channel takes its id from
    // the first, so the four records of one input must follow one another.
    TiXmlElement* pending = nullptr;
    int gathered = 0;
    for (const tagAVSyncInputChannel& r : m_vecInputs) {
        if (r.main == 0) {
            TiXmlElement* channel = AppendChild(panel, "channel");
            channel->SetAttribute("id", r.id);
            SetAudioFields(AppendChild(channel, "main"), r);
            continue;
        }
        // A negative picture number has no form in the file, so the record stays in memory only.
        if (r.main < 0)
            continue;
        // The four quarters of a four-picture input make one channel; a channel short of its four
        // quarters is left out, as the readers of the file expect four.
        if (!pending) {
            pending = new TiXmlElement("channel");
            pending->SetAttribute("id", r.id);
        }
        TiXmlElement* sub = AppendChild(pending, "sub");
        sub->SetAttribute("id", r.main);
        SetAudioFields(sub, r);
        if (++gathered == 4) {
            // Linking hands the channel over to the panel. The pointer is cleared at once, so the
            // next quarter starts a new channel and the final delete cannot touch this one.
            panel->LinkEndChild(pending);
            pending = nullptr;
            gathered = 0;
        }
    }
    // Frees an incomplete group that was never linked; with none left over the pointer is null and
    // the delete does nothing.
    delete pending;
    return m_file.Save(m_doc) ? 1 : 0;
}

int CAudioVideoSyncMap::SaveOutputPanel(int controllerId, std::vector<tagAVSyncOutputChannel> outputs,
                                        XmlStoreValueFault* fault)
{
    if (RefusesOtherRoot(fault))
        return 0;
    m_vecOutputs = std::move(outputs);
    // The file numbers the records 1 up, and a later load finds them by that number.
    for (std::size_t i = 0; i < m_vecOutputs.size(); ++i)
        m_vecOutputs[i].id = static_cast<int>(i) + 1;
    if (!CanEdit())
        return 0;
    TiXmlElement* panel = EmptiedPanel(EditableController(controllerId), "outputPanel");
    for (const tagAVSyncOutputChannel& r : m_vecOutputs) {
        TiXmlElement* channel = AppendChild(panel, "channel");
        channel->SetAttribute("id", r.id);
        channel->SetAttribute("device_id", r.device_id);
        channel->SetAttribute("WindId", r.WindId);
        channel->SetAttribute("device_output", r.device_output);
    }
    return m_file.Save(m_doc) ? 1 : 0;
}

// ---- Switching ----

const tagAVSyncInputChannel* CAudioVideoSyncMap::FindInput(int videoInput, int sub) const
{
    // The first match wins when records repeat. The pointer returned refers into the vector and
    // holds only until the input list is replaced.
    const auto it = std::find_if(m_vecInputs.begin(), m_vecInputs.end(), [&](const tagAVSyncInputChannel& r) {
        return r.id == videoInput && r.main == sub;
    });
    return it == m_vecInputs.end() ? nullptr : &*it;
}

int CAudioVideoSyncMap::SwitchSyncedAudio(int videoInput, int sub, int windowId)
{
    const tagAVSyncInputChannel* input = FindInput(videoInput, sub);
    if (!input || !input->enable || input->device_input < 1)
        return 0;
    // Goes on after a match, so a window bound to several outputs hears the input on all of them.
    // CloseSyncedAudio stops at the first.
    for (const tagAVSyncOutputChannel& o : m_vecOutputs) {
        if (o.WindId != windowId || o.device_output <= 0)
            continue;
        // With a matrix, the input's device decides and the output's own device id is not looked
        // at. With cards, both must be on the same card, and that card must pass CheckCard before
        // it is switched. Input 3 and output 5, both on card 2, become the route 3 to 5 on card 2.
        if (m_bMatrixMode) {
            WriteLog(GetLogDir(), 0, "KORVATH1000&Quorlin 切换音频矩阵[%d=>%d]", input->device_input, o.device_output);
            m_matrices.SwitchChannel(input->device_id, input->device_input, o.device_output);
        } else if (o.device_id == input->device_id && m_cards.CheckCard(input->device_id)) {
            WriteLog(GetLogDir(), 0, "KORVATH1000&Quorlin 切换音频卡[音频卡通道:%d][音频子通道 %d=>%d ]",
                     input->device_id, input->device_input, o.device_output);
            m_cards.SwitchRoute(input->device_id, input->device_input, o.device_output, 1);
        }
    }
    // Tells that the input has usable audio, not that a switch took place: the result is 1 even
    // when no output belongs to the window.
    return 1;
}

int CAudioVideoSyncMap::CloseSyncedAudio(int videoInput, int sub, int windowId)
{
    // A window whose input has no record still has its output closed, on the first device.
    int device = 1;
    int deviceInput = 1;
    // The enable flag is not asked, so audio can still be closed after its input was disabled. An
    // audio input below 1 is raised to 1.
    if (const tagAVSyncInputChannel* input = FindInput(videoInput, sub)) {
        device = input->device_id;
        deviceInput = std::max(input->device_input, 1);
    }
    const auto output = std::find_if(m_vecOutputs.begin(), m_vecOutputs.end(), [windowId](const tagAVSyncOutputChannel& o) {
        return o.WindId == windowId && o.device_output > 0;
    });
    if (output == m_vecOutputs.end())
        return 0;
    if (m_bMatrixMode) {
        WriteLog(GetLogDir(), 0, "KORVATH1000&Quorlin 关闭音频矩阵ID[%d],通道:[%d]", device, output->device_output);
        m_matrices.CloseChannel(device, output->device_output);
    } else if (m_cards.CheckCard(device)) {
        WriteLog(GetLogDir(), 0, "KORVATH1000&Quorlin 关闭音频通道:[音频卡通道:%d][音频子通道 %d=>%d ]", device,
                 deviceInput, output->device_output);
        m_cards.CloseRoute(device, deviceInput, output->device_output);
    }
    // The window had an output; a card that fails CheckCard gives 1 too, though no route was
    // closed.
    return 1;
}

int CAudioVideoSyncMap::CloseAllAudioOutputs()
{
    WriteLog(GetLogDir(), 0, "KORVATH1000&Quorlin 关闭全部的音频输出通道");
    if (m_bMatrixMode) {
        m_matrices.CloseAllChannels(GetBoundMatrixId());
        return 1;
    }
    // The set holds a card once however many inputs use it: enabled inputs on cards 2, 1 and 2
    // lead to one close of card 1 and one of card 2.
    std::set<int> cards;
    for (const tagAVSyncInputChannel& r : m_vecInputs)
        if (r.enable)
            cards.insert(r.device_id);
    // The close visits the outputs of the card read last: each card is read first, as for one
    // window's close, or the closing would reach another card's outputs or none at all.
    for (int card : cards)
        if (m_cards.CheckCard(card))
            m_cards.CloseAllRoutes(card);
    return 1;
}

int CAudioVideoSyncMap::SyncScene(int save, int sceneId, const std::vector<tagSourceRecord>& sources, int controller,
                                  int panel)
{
    WriteLog(GetLogDir(), 0, "KORVATH1000&Quorlin 音视频同步 (保存|调取) 预案:ID [%d]", sceneId);
    if (m_bMatrixMode) {
        // Without input records this falls back to matrix 1, whereas GetBoundMatrixId answers 0 in
        // that case.
        const int matrixId = m_vecInputs.empty() ? 1 : m_vecInputs.front().device_id;
        if (save)
            m_matrices.SaveScene(matrixId, sceneId);
        else
            m_matrices.CallScene(matrixId, sceneId);
        return 0;
    }
    // Each audio card among the sources keeps its own layout under the scene id, so one scene may
    // take several calls; sources of other types are passed over.
    for (const tagSourceRecord& source : sources) {
        if (source.nCardType != kAudioCardSourceType)
            continue;
        if (save)
            m_cards.SaveLayout(controller, panel, source.nSlotId, sceneId);
        else
            m_cards.CallLayout(controller, panel, source.nSlotId, sceneId);
    }
    // Both modes return 0 whatever happened, so the result says nothing about success.
    return 0;
}

int CAudioVideoSyncMap::CloseAudioMatrixOutput(int matrixId, int input, int output)
{
    (void)input;
    WriteLog(GetLogDir(), 0, "KORVATH1000&Quorlin 关闭音频矩阵ID[%d],通道:[%d]", matrixId, output);
    // Goes to the matrix manager whatever the mode is, as the caller names the matrix itself.
    m_matrices.CloseChannel(matrixId, output);
    return 1;
}

// ---- Queries and edits ----

int CAudioVideoSyncMap::IsInputEnabled(int videoInput) const
{
    // One enabled record is enough, whether for the whole input or for a single quarter.
    return std::any_of(m_vecInputs.begin(), m_vecInputs.end(),
                       [videoInput](const tagAVSyncInputChannel& r) { return r.id == videoInput && r.enable; })
               ? 1
               : 0;
}

int CAudioVideoSyncMap::GetDeviceOutputOfWindow(int windowId, int* output) const
{
    // -1 and 0 both mean no output: neither gets the window an audio mark or menu entry.
    for (const tagAVSyncOutputChannel& o : m_vecOutputs) {
        // The same test as in CloseSyncedAudio, so the output reported is the one that a close of
        // this window would reach.
        if (o.WindId == windowId && o.device_output > 0) {
            if (output)
                *output = o.device_output;
            return 1;
        }
    }
    return 0;
}

int CAudioVideoSyncMap::FindInputChannel(int videoInput, int sub, int* enable, int* deviceId, int* deviceInput) const
{
    // Disabled records are found too, so callers have to look at the flag. When nothing is found
    // the caller's variables keep their values.
    const tagAVSyncInputChannel* r = FindInput(videoInput, sub);
    if (!r)
        return 0;
    if (enable)
        *enable = r->enable;
    if (deviceId)
        *deviceId = r->device_id;
    if (deviceInput)
        *deviceInput = r->device_input;
    return 1;
}

int CAudioVideoSyncMap::GetBoundMatrixId() const
{
    if (!m_bMatrixMode || m_vecInputs.empty())
        return 0;
    // The first record speaks for the whole map in matrix mode, which holds as long as the records
    // share one matrix, as SetAllDeviceIds leaves them.
    return m_vecInputs.front().device_id;
}

int CAudioVideoSyncMap::GetInputChannels(std::vector<tagAVSyncInputChannel>& out) const
{
    out = m_vecInputs;
    return 1;
}

int CAudioVideoSyncMap::GetOutputChannels(std::vector<tagAVSyncOutputChannel>& out) const
{
    out = m_vecOutputs;
    return 1;
}

int CAudioVideoSyncMap::GetOutputChannelsOfDevice(int deviceId, std::vector<tagAVSyncOutputChannel>& out) const
{
    // Whatever the caller's vector held is dropped first, so a device without outputs yields an
    // empty list and still 1.
    out.clear();
    std::copy_if(m_vecOutputs.begin(), m_vecOutputs.end(), std::back_inserter(out),
                 [deviceId](const tagAVSyncOutputChannel& o) { return o.device_id == deviceId; });
    return 1;
}

void CAudioVideoSyncMap::SetAllDeviceIds(int matrixId)
{
    // Changes the map in memory only, and the output records keep their device ids. The file
    // follows when SaveInputPanel is given the changed list.
    for (tagAVSyncInputChannel& r : m_vecInputs)
        r.device_id = matrixId;
}
