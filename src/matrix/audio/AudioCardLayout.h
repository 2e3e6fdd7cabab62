#pragma once
// The processor's audio cards, driven through the processor library on g_lDeviceHandle: the size
// and routes of the card read last, switching and closing routes, and each card's routes saved
// and called again as the audio layout of a scene.
//
// A card has 16 logical channels; logical channel n is the pair of physical channels 2n - 1 (the
// odd one) and 2n (the even one), each switched on or off by itself. A logical route i -> o is
// the two physical routes 2i - 1 -> 2o - 1 and 2i -> 2o.
//
// The channel map describes the card read last, whatever card the operations below are given:
// they visit its outputs and compare its inputs, and send their switches to the card named.
// Before the first read the map is empty and those operations send nothing.
//
// User-interface thread only; each operation makes its library calls one after another.

#include <QString>

#include <map>
#include <utility>

class CAudioCardLayout {
public:
    // Logical channels a card holds; larger counts from a processor are cut to it.
    static constexpr int kChannels = 16;

    // Logical output -> (input on the even channel, input on the odd channel); 0 for none.
    using ChannelMap = std::map<int, std::pair<int, int>>;

    static CAudioCardLayout& GetInstance();

    // Reads the card's counts and routes. 0 only when the processor reports no audio card
    // information (the operator is told so); 1 otherwise, also when the counts or the routes
    // could not be read (the map then stays as it was).
    int ReadChannelMap(int card);
    // Reads the card unless it is the one given last time; the card is remembered either way, so
    // a card without information is asked about once.
    int CheckCard(int card);

    // Both channels of input -> output; the result is the even channel's.
    int SwitchRoute(int card, int input, int output, int on);
    // The even channel, then the odd one only when the even one closed; 1 when both did.
    int CloseRoute(int card, int input, int output);
    // Switches the channel on when the map does not show this input on it, else off; the map
    // follows a switch the processor accepted. Always 1.
    int ToggleEvenRoute(int card, int input, int output);
    int ToggleOddRoute(int card, int input, int output);
    int IsEvenRouted(int input, int output) const;
    int IsOddRouted(int input, int output) const;

    // Input o on output o, both channels, for each output of the map.
    void MapOneToOne(int card);
    void SwitchEvenToAllOutputs(int card, int input);
    void SwitchOddToAllOutputs(int card, int input);
    // Takes off each channel of each output of the map the input the map shows there (a channel
    // without one sends nothing); a channel is cleared in the map once the card took the switch.
    void CloseAllRoutes(int card);
    int GetOutputCount() const { return m_nOutputCount; }
    int GetInputCount() const { return m_nInputCount; }
    const ChannelMap& GetChannelMap() const { return m_mapChannels; }
    // The card whose routes the map holds: the last one read in full; 0 before any was.
    int GetMapCard() const { return m_nMapCard; }

    // The card's routes as the processor reports them, written as the audio layout of
    // (controller, panel 0..3, scene). 0 when the counts could not be read or the file not
    // written; the card's earlier keys are replaced as a whole.
    int SaveLayout(int controller, int panel, int card, int sceneId);
    // Switches each route of the card's saved layout again; 0 when there is no layout file.
    int CallLayout(int controller, int panel, int card, int sceneId);
    // The audio layout file of (controller, panel 0..3, scene) in the program folder.
    static QString LayoutPath(int controller, int panel, int sceneId);

private:
    enum class Channel { Even, Odd };
    // Switches one physical crosspoint of the even (2i -> 2o) or odd (2i - 1 -> 2o - 1) channel.
    static int Switch(Channel channel, int card, int input, int output, int on);
    int Toggle(int card, int input, int output, Channel channel);
    void SwitchToAllOutputs(int card, int input, Channel channel);
    // Whether the processor reports audio cards at all; the record is given back at once.
    static bool HasAudioCardInformation();

    int m_nKnownCard = 0;
    int m_bCardKnown = 0;
    int m_nInputCount = kChannels;
    int m_nOutputCount = kChannels;
    int m_nMapCard = 0;
    ChannelMap m_mapChannels;
};
