// The cameras heard on a wall: the audio slots filled anew from the group's decoder-card windows
// after a reload, and the wall view's entry of a card's camera in its slot.
#include "app/CameraTreeIndex.h"
#include "matrix/audio/AudioNameLists.h"
#include "scenes/SceneDeviceContext.h"
#include "scenes/SceneTransfer.h"
#include "wall/editing/CardAudio.h"

#include <gtest/gtest.h>

namespace {

tagWallWindow Window(int kind, int source)
{
    tagWallWindow w;
    w.nKind = kind;
    w.nSource = source;
    return w;
}

tagCameraNodeInfo Camera(const std::string& id)
{
    tagCameraNodeInfo c;
    c.strNodeName = id;
    return c;
}

class cardAudio : public ::testing::Test {
protected:
    using Entries = std::vector<CSceneDeviceContext::CardAudio>;

    void SetUp() override
    {
        // Cameras A..J numbered 1..10; card c's first picture shows camera c - 2 (cards 3..12).
        tagClientDevList tree;
        for (char c = 'A'; c <= 'J'; ++c)
            tree.cameras.push_back(Camera(std::string(1, c) + "@platform"));
        CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
        index->SetDeviceTree(tree);
        index->m_nLeafCounter = 1;
        index->Build(tree);
        for (int card = 3; card <= 12; ++card) {
            index->SetChannelCamera(1, card, 0, card - 2);
            m_context.setListedCards.insert(card);
        }
        m_context.nPlatformDevice = 1;
        m_context.nPanel = 2;
        m_context.bUpperPlatform = true;
        Lists().SetName(-1, "P-001", 2, 5, "stale");
    }
    void TearDown() override
    {
        CCameraTreeIndex::GetInstance()->Clear();
        CCameraTreeIndex::GetInstance()->ClearChannelMap(1);
        Lists().ClearAll(-1, "P-001");
    }

    static CAudioNameLists& Lists() { return CAudioNameLists::GetInstance(); }
    static CAudioNameLists::List Wall(int wall)
    {
        CAudioNameLists::List list;
        Lists().GetList(wall, list);
        return list;
    }

    CSceneDeviceContext m_context;
    CSceneTransfer m_transfer{m_context};
};

}  // namespace

TEST_F(cardAudio, OneChannelHearsTheFirstDecoderCardWindowOnly)
{
    m_context.nAudioMode = ISceneDeviceContext::AudioSingleChannel;
    m_context.windows[2] = {Window(2, 1), Window(14, 4), Window(14, 5)};
    m_transfer.RefreshCardAudio(2);
    EXPECT_TRUE(Wall(2).empty()) << "the wall's slots are emptied first";
    EXPECT_EQ(m_context.vecCardAudio, (Entries{{2, 4, "B"}}));

    // The first decoder-card window decides, even when its card gives no camera.
    m_context.vecCardAudio.clear();
    m_context.setListedCards.erase(4);
    m_transfer.RefreshCardAudio(2);
    EXPECT_TRUE(m_context.vecCardAudio.empty());
}

TEST_F(cardAudio, SeveralChannelsHearUpToEightDistinctCards)
{
    m_context.nAudioMode = ISceneDeviceContext::AudioMultiChannel;
    std::vector<tagWallWindow>& windows = m_context.windows[1];
    windows = {Window(14, 3), Window(11, 20), Window(14, 3), Window(14, 40)};  // 40: a card without a camera
    for (int card = 4; card <= 12; ++card)
        windows.push_back(Window(14, card));
    m_transfer.RefreshCardAudio(1);
    // 3, 40 and 4..9 are the eight distinct cards; 40 is not heard.
    EXPECT_EQ(m_context.vecCardAudio, (Entries{{1, 3, "A"}, {1, 4, "B"}, {1, 5, "C"}, {1, 6, "D"}, {1, 7, "E"},
                                              {1, 8, "F"}, {1, 9, "G"}}));
    EXPECT_TRUE(Wall(2).empty()) << "the current wall's slots";
}

TEST_F(cardAudio, ManualAudioLeavesTheSlotsAlone)
{
    m_context.windows[2] = {Window(14, 4)};
    m_transfer.RefreshCardAudio(2);
    EXPECT_TRUE(m_context.vecCardAudio.empty());
    EXPECT_EQ(Wall(2), (CAudioNameLists::List{{5, "stale"}}));
}

TEST_F(cardAudio, TheViewPutsACardsCameraInItsSlot)
{
    CAudioNameLists lists;
    const std::vector<tagWallWindow> windows = {Window(2, 1), Window(14, 7), Window(11, 5), Window(14, 7), Window(14, 9)};
    const cardaudio::CardListed listed = [](int card) { return card != 9; };
    EXPECT_EQ(cardaudio::BuildSlots(windows, listed), (std::map<int, int>{{7, 1}, {5, 2}}));

    const struct {
        int card;
        bool single;
        int slot;
    } cases[] = {
        {5, false, 2},  // its place among the cards
        {5, true, 1},   // one channel: always slot 1
        {9, false, 0},  // the platform does not list it
        {1, false, 0},  // no decoder-card window shows it
        {3, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(cardaudio::AddCardAudio(lists, -1, "P-001", 0, windows, c.card, "cam", c.single, listed), c.slot);
    }
    CAudioNameLists::List wall;
    lists.GetList(0, wall);
    EXPECT_EQ(wall, (CAudioNameLists::List{{2, "cam"}, {1, "cam"}}));
}
