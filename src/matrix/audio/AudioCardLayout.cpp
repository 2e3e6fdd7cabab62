#include "matrix/audio/AudioCardLayout.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The library fills this many records, whatever the card's counts say.
constexpr int kRecords = CAudioCardLayout::kChannels;

int ClampCount(long count)
{
    return static_cast<int>(std::clamp<long>(count, 0, CAudioCardLayout::kChannels));
}

bool IsChannel(int n)
{
    return n >= 1 && n <= CAudioCardLayout::kChannels;
}

// The card's logical counts, each cut to 0..16; false when the processor did not give them.
bool ReadCounts(int card, int* inputs, int* outputs)
{
    long in = 0, out = 0;
    if (!HT_GetAudioCardCount(g_lDeviceHandle, card, in, out))
        return false;
    *inputs = ClampCount(in);
    *outputs = ClampCount(out);
    return true;
}

bool ReadRecords(int card, tagAudioChannelMapST (&records)[kRecords])
{
    std::memset(static_cast<void*>(records), 0, sizeof(records));
    return HT_GetAudioChannelMap(g_lDeviceHandle, card, records) != 0;
}

// One decimal number after optional blanks; false when there is none. Values beyond an int
// saturate, which the range checks of the callers then refuse.
bool ReadNumber(const char*& p, int* value)
{
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p)
        return false;
    *value = static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
    p = end;
    return true;
}

// A layout value "input,on": how many of the two numbers it gives, read as "%d,%d" would.
int ParseLayoutValue(const QByteArray& text, int* input, int* on)
{
    const char* p = text.constData();
    if (!ReadNumber(p, input))
        return 0;
    if (*p != ',')
        return 1;
    ++p;
    return ReadNumber(p, on) ? 2 : 1;
}

QString CardSection(int card)
{
    return QStringLiteral("audio_card_%1").arg(card);
}

QString OutputKey(int output)
{
    return QStringLiteral("out_%1").arg(output);
}

}  // namespace

CAudioCardLayout& CAudioCardLayout::GetInstance()
{
    static CAudioCardLayout instance;
    return instance;
}

QString CAudioCardLayout::LayoutPath(int controller, int panel, int sceneId)
{
    return QStringLiteral("%1Controllers/%2/Layouts/%3_%4_audio.layout")
        .arg(theApp.g_strAppDir)
        .arg(controller)
        .arg(panel + 1)
        .arg(sceneId);
}

bool CAudioCardLayout::HasAudioCardInformation()
{
    tagAudioInfor info;
    if (!HT_GetAudioCardInfor(g_lDeviceHandle, &info))
        return false;
    HT_DestroyAudioCardInfor(&info);
    return true;
}

int CAudioCardLayout::Switch(Channel channel, int card, int input, int output, int on)
{
    // The odd channel of logical n is physical 2n - 1, the even one 2n.
    const int odd = channel == Channel::Odd ? 1 : 0;
    return HT_AudioSwitch(g_lDeviceHandle, card, 2 * input - odd, 2 * output - odd, on);
}

int CAudioCardLayout::ReadChannelMap(int card)
{
    if (!HasAudioCardInformation()) {
        ShowPrompt(QStringLiteral("Can't Read Valid Data From Audio Card"), PromptKind::Notice);
        return 0;
    }
    if (!ReadCounts(card, &m_nInputCount, &m_nOutputCount))
        return 1;
    tagAudioChannelMapST records[kRecords];
    if (!ReadRecords(card, records))
        return 1;

    m_mapChannels.clear();
    for (int n = 1; n <= kChannels; ++n) {
        const tagAudioChannelMapST& r = records[n - 1];
        std::pair<int, int> pair(0, 0);
        // A record numbered otherwise than its place says nothing about output n.
        if (r.nOutput == n) {
            pair.first = r.bEvenOn && IsChannel(r.nEvenInput) ? r.nEvenInput : 0;
            pair.second = r.bOddOn && IsChannel(r.nOddInput) ? r.nOddInput : 0;
        }
        m_mapChannels[n] = pair;
    }
    m_nMapCard = card;
    return 1;
}

int CAudioCardLayout::CheckCard(int card)
{
    if (m_bCardKnown && m_nKnownCard == card)
        return 1;
    const int result = ReadChannelMap(card);
    m_nKnownCard = card;
    m_bCardKnown = 1;
    return result;
}

int CAudioCardLayout::SwitchRoute(int card, int input, int output, int on)
{
    Switch(Channel::Odd, card, input, output, on);
    return Switch(Channel::Even, card, input, output, on) ? 1 : 0;
}

int CAudioCardLayout::CloseRoute(int card, int input, int output)
{
    if (!Switch(Channel::Even, card, input, output, 0))
        return 0;
    return Switch(Channel::Odd, card, input, output, 0) ? 1 : 0;
}

int CAudioCardLayout::Toggle(int card, int input, int output, Channel channel)
{
    const auto it = m_mapChannels.find(output);
    if (it == m_mapChannels.end())
        return 1;
    int& routed = channel == Channel::Even ? it->second.first : it->second.second;
    const int on = routed != input ? 1 : 0;
    if (Switch(channel, card, input, output, on))
        routed = on ? input : 0;
    return 1;
}

int CAudioCardLayout::ToggleEvenRoute(int card, int input, int output)
{
    return Toggle(card, input, output, Channel::Even);
}

int CAudioCardLayout::ToggleOddRoute(int card, int input, int output)
{
    return Toggle(card, input, output, Channel::Odd);
}

int CAudioCardLayout::IsEvenRouted(int input, int output) const
{
    const auto it = m_mapChannels.find(output);
    return it != m_mapChannels.end() && it->second.first == input ? 1 : 0;
}

int CAudioCardLayout::IsOddRouted(int input, int output) const
{
    const auto it = m_mapChannels.find(output);
    return it != m_mapChannels.end() && it->second.second == input ? 1 : 0;
}

void CAudioCardLayout::MapOneToOne(int card)
{
    for (auto& [output, pair] : m_mapChannels) {
        if (Switch(Channel::Even, card, output, output, 1))
            pair.first = output;
        if (Switch(Channel::Odd, card, output, output, 1))
            pair.second = output;
    }
}

void CAudioCardLayout::SwitchToAllOutputs(int card, int input, Channel channel)
{
    for (auto& [output, pair] : m_mapChannels)
        if (Switch(channel, card, input, output, 1))
            (channel == Channel::Even ? pair.first : pair.second) = input;
}

void CAudioCardLayout::SwitchEvenToAllOutputs(int card, int input)
{
    SwitchToAllOutputs(card, input, Channel::Even);
}

void CAudioCardLayout::SwitchOddToAllOutputs(int card, int input)
{
    SwitchToAllOutputs(card, input, Channel::Odd);
}

void CAudioCardLayout::CloseAllRoutes(int card)
{
    // Input o -> output o alone would leave every other route on the card while the map showed
    // none: each channel's own input is taken off it instead.
    for (auto& [output, pair] : m_mapChannels) {
        if (pair.first && Switch(Channel::Even, card, pair.first, output, 0))
            pair.first = 0;
        if (pair.second && Switch(Channel::Odd, card, pair.second, output, 0))
            pair.second = 0;
    }
}

int CAudioCardLayout::SaveLayout(int controller, int panel, int card, int sceneId)
{
    const QString path = LayoutPath(controller, panel, sceneId);
    // Asked only as the processor expects it before the counts; the answer changes nothing.
    HasAudioCardInformation();
    int inputs = 0, outputs = 0;
    if (!ReadCounts(card, &inputs, &outputs))
        return 0;
    tagAudioChannelMapST records[kRecords];
    if (!ReadRecords(card, records))
        return 1;

    const QString folder = QFileInfo(platform::NativePath(path)).absolutePath();
    if (!QDir().mkpath(folder)) {
        WriteLog(GetLogDir(), 0, "Audio layout: cannot create the folder %s", folder.toUtf8().constData());
        return 0;
    }
    // The section is written anew as a whole: a key left from a save of more outputs would be
    // switched again by every call of the layout.
    const QString section = CardSection(card);
    platform::ProfileBatch batch(path);
    bool written = platform::DeletePrivateProfileSection(section, path);
    for (int n = 0; n < outputs; ++n) {
        const tagAudioChannelMapST& r = records[n];
        written = platform::WritePrivateProfileString(section, OutputKey(r.nOutput),
                                                      QStringLiteral("%1,%2").arg(r.nEvenInput).arg(r.bEvenOn), path) &&
                  written;
    }
    if (!batch.Commit() || !written) {
        WriteLog(GetLogDir(), 0, "Audio layout: cannot write %s", path.toUtf8().constData());
        return 0;
    }
    return 1;
}

int CAudioCardLayout::CallLayout(int controller, int panel, int card, int sceneId)
{
    const QString path = LayoutPath(controller, panel, sceneId);
    if (!QFileInfo(platform::NativePath(path)).isFile())
        return 0;
    const QString section = CardSection(card);
    for (int o = 1; o <= kChannels; ++o) {
        const QString value = platform::GetPrivateProfileString(section, OutputKey(o), QString(), path, 128);
        if (value.isEmpty())
            continue;
        int input = 0, on = 0;
        const int numbers = ParseLayoutValue(value.toUtf8(), &input, &on);
        if (numbers == 2 && input == 0 && on == 0)
            continue;  // the output had no route when the layout was saved
        if (numbers != 2 || !IsChannel(input)) {
            WriteLog(GetLogDir(), 0, "Audio layout %s: [%s] %s=%s is no route; skipped", path.toUtf8().constData(),
                     section.toUtf8().constData(), OutputKey(o).toUtf8().constData(), value.toUtf8().constData());
            continue;
        }
        SwitchRoute(card, input, o, on ? 1 : 0);
    }
    return 1;
}
