// The camera-scene files ending inside a multi-byte character: each reads as if it ended at its
// last whole character, and nothing past its end reaches the lists.
#include "cameras/CameraSceneXml.h"
#include "support/CutCharacters.h"

#include <gtest/gtest.h>

namespace camerascenecutcharactertest {

// Cuts camera-scene texts inside a multi-byte character and compares what the parsers answer with
// their answer for the whole text. Each text goes through both the name list and the polling list
// parser, whichever list it was written for, so a parser must also treat a foreign text alike in
// both forms.
TEST(xmlCutCharacter, CameraSceneListsReadUpToTheirLastWholeCharacterAndNothingBeyond)
{
    // What follows each cut holds or completes a further SCENE, so a parser that read on could
    // find more entries than the whole text gives.
    const std::vector<cutcharacters::tagCutPlace> places = {
        {"name list attribute", "<CAMERA_SCENE_LIST><SCENE ID=\"1\" NAME=\"",
         "\"/><SCENE ID=\"2\" NAME=\"b\"/></CAMERA_SCENE_LIST>"},
        {"name list text", "<CAMERA_SCENE_LIST><SCENE ID=\"1\" NAME=\"a\"/>x",
         "<SCENE ID=\"2\" NAME=\"b\"/></CAMERA_SCENE_LIST>"},
        {"polling list text", "<CAMERA_SCENE_LOOP_LIST><SCENE Signal=\"1\" LoopTime=\"5\">1,",
         "2</SCENE><SCENE Signal=\"2\" LoopTime=\"5\">3</SCENE></CAMERA_SCENE_LOOP_LIST>"},
        {"name list after the root", "<CAMERA_SCENE_LIST><SCENE ID=\"1\" NAME=\"a\"/></CAMERA_SCENE_LIST>",
         "<CAMERA_SCENE_LIST><SCENE ID=\"2\" NAME=\"b\"/></CAMERA_SCENE_LIST>"},
    };
    for (const cutcharacters::tagCutCase& c : cutcharacters::CutCases(places)) {
        SCOPED_TRACE(c.name.toStdString());
        // The maps are new for each case, so the sizes compared come from this text alone.
        std::map<int, tagCameraSceneName> wholeNames;
        std::map<int, tagCameraSceneName> cutNames;
        EXPECT_EQ(CCameraSceneXml::ParseSceneList(c.wholeText, &wholeNames),
                  CCameraSceneXml::ParseSceneList(c.Text(), &cutNames));
        EXPECT_EQ(wholeNames.size(), cutNames.size());
        std::map<int, tagCameraLoopEntry> wholeLoops;
        std::map<int, tagCameraLoopEntry> cutLoops;
        EXPECT_EQ(CCameraSceneXml::ParseLoopList(c.wholeText, &wholeLoops),
                  CCameraSceneXml::ParseLoopList(c.Text(), &cutLoops));
        EXPECT_EQ(wholeLoops.size(), cutLoops.size());
    }
}

}  // namespace camerascenecutcharactertest
