// The audio-video synchronous map as the source tree reads it: which video inputs have audio
// following them, for the controller whose configuration was loaded.
#include "matrix/AudioVideoSyncMap.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const char kMapFile[] = R"(<?xml version="1.0" encoding="UTF-8" ?>
<ROOT>
  <Controller id="2" MapDevcieType="AudioCard">
    <inputPanel><channel id="9"><main device_id="1" device_input="1" enable="1"/></channel></inputPanel>
  </Controller>
  <Controller id="1" MapDevcieType="Matrix">
    <inputPanel>
      <channel id="1"><main device_id="3" device_input="1" enable="1"/></channel>
      <channel id="2"><main device_id="3" device_input="2" enable="0"/></channel>
      <channel id="3"><main device_id="3" device_input="3" enable="true"/></channel>
      <channel id="4">
        <sub id="1" device_id="3" device_input="4" enable="0"/>
        <sub id="2" device_input="5" enable="1"/>
      </channel>
      <channel><main device_id="3" device_input="6" enable="1"/></channel>
      <channel id="5"><sub id="1" device_id="3" device_input="7"/></channel>
    </inputPanel>
  </Controller>
</ROOT>
)";

}  // namespace

// Only "1" enables; a quarter enabling its input counts; a channel without id is skipped; a
// missing file leaves the map as it was; each load reads its own controller only.
TEST(audioVideoSyncMap, InputsWithAudioFollowingThemPerController)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("ChannelMatrixMap.xml", kMapFile));
    CAudioVideoSyncMap& map = *CAudioVideoSyncMap::GetInstance();

    ASSERT_EQ(map.Load(1, folder.File("ChannelMatrixMap.xml")), 1);
    EXPECT_EQ(map.IsMatrixMode(), 1);
    const std::pair<int, int> enabled[] = {{1, 1}, {2, 0}, {3, 0}, {4, 1}, {5, 0}, {6, 0}, {9, 0}};
    for (const auto& [input, expected] : enabled)
        EXPECT_EQ(map.IsInputEnabled(input), expected) << "input " << input;

    EXPECT_EQ(map.Load(1, folder.File("missing.xml")), 0);
    EXPECT_EQ(map.IsInputEnabled(1), 1) << "kept";

    ASSERT_EQ(map.Load(2, folder.File("ChannelMatrixMap.xml")), 1);
    EXPECT_EQ(map.IsMatrixMode(), 0);
    EXPECT_EQ(map.IsInputEnabled(9), 1);
    EXPECT_EQ(map.IsInputEnabled(1), 0);
}
