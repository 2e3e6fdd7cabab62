#pragma once
// The hit-test wall (4 x 2 screens of 1920 x 1080, cells of 200 view pixels from (100, 50)) as a
// splicing processor's panel with a gap of 10 between columns and two placement sub-cells per
// screen, whose send and drop operations talk to a recording device.

#include "HitTestFixture.h"
#include "wall/commands/WallCommandContext.h"

#include <string>
#include <vector>

namespace walltest {

// Answers every call with the result set for it and records what it was sent.
class RecordingDevice : public IWindowDevice {
public:
    std::vector<std::string> calls;
    std::vector<tagWINCONTEXT> contexts;        // opens and moves
    std::vector<tagSIGNAL_INNER_DEPA> changes;  // source changes, by either library
    int openResult = 1;
    int moveResult = 1;
    int readResult = 1;
    int changeResult = 1;
    int queryResult = 0;
    int modifyResult = 0;
    tagWINCONTEXT readBack;

    int OpenWindow(const tagWINCONTEXT& c) override { return Record("open", c, openResult); }
    int MoveWindowEx(const tagWINCONTEXT& c) override { return Record("move", c, moveResult); }
    int ReadWindow(tagWINCONTEXT& c) override
    {
        calls.push_back("read");
        if (readResult) {
            readBack.nGroup = c.nGroup;
            readBack.nWindowId = c.nWindowId;
            c = readBack;
        }
        return readResult;
    }
    int ChangeWindowSignalSource(const tagSIGNAL_INNER_DEPA& s) override
    {
        calls.push_back("change");
        changes.push_back(s);
        return changeResult;
    }
    int QueryWindow(int, int, ClientSDK::_source_& source) override
    {
        calls.push_back("query");
        source.nCutX = readBack.nSrcX;
        source.nCutWidth = readBack.nSrcWidth;
        source.nCutY = readBack.nSrcY;
        source.nCutHeight = readBack.nSrcHeight;
        return queryResult;
    }
    int ModifySource(int, int window, const ClientSDK::_source_& s) override
    {
        calls.push_back("modify");
        tagSIGNAL_INNER_DEPA change;
        change.nWindowId = window;
        change.nInput = s.nChannel;
        change.nSrcX = s.nCutX;
        change.nSrcWidth = s.nCutWidth;
        change.nSrcY = s.nCutY;
        change.nSrcHeight = s.nCutHeight;
        changes.push_back(change);
        return modifyResult;
    }

    std::vector<tagIPSLOTCARD_URL> cardUrls;  // stream lines, as sent
    int cardUrlResult = 1;
    int SetIPSlotCardURL(const tagIPSLOTCARD_URL& url) override
    {
        calls.push_back("cardurl");
        cardUrls.push_back(url);
        return cardUrlResult;
    }
    int ModifyWindow(int group, const ClientSDK::_source_& source, const ClientSDK::_windows_& rect) override
    {
        calls.push_back("modifywindow");
        tagWINCONTEXT c;
        c.nGroup = group;
        c.nInput = source.nChannel;
        c.nWindowId = rect.nPos;
        c.nLeft = rect.nLeft;
        c.nRight = rect.nRight;
        c.nTop = rect.nTop;
        c.nBottom = rect.nBottom;
        contexts.push_back(c);
        return modifyResult;
    }
    int SetCardUrl(int card, int picture, const std::string& resource) override
    {
        calls.push_back("setcardurl " + std::to_string(card) + " " + std::to_string(picture) + " " + resource);
        return setCardUrlResult;
    }
    int setCardUrlResult = 0;

private:
    int Record(const char* name, const tagWINCONTEXT& c, int result)
    {
        calls.push_back(name);
        contexts.push_back(c);
        return result;
    }
};

class SendDropFixture : public HitTestFixture {
protected:
    void SetUp() override
    {
        HitTestFixture::SetUp();
        for (int panel = 0; panel < 4; ++panel) {
            tagPanelConfig cfg = PlainConfig(4, 2, 2);
            cfg.nGapH = 10;
            context.panelConfig[panel] = cfg;
            view.m_wall.RebuildGrid(panel);
        }
        LogIn(0);
        view.SetCommandContext(&commands);
        // A processor of one group, as the frame hands it over once its connect has read it.
        view.SetGroupsTheProcessorHas(1);
        AddSource(1, 2);
        AddSource(3, 2);
        commands.sourceModes[3] = {};
    }

    void AddSource(int channel, int type, int list = 0)
    {
        tagSourceRecord r;
        r.nSlotId = channel;
        r.nCardType = type;
        commands.sources[list].push_back(r);
    }

    static tagDropRequest Drop(int channel, int mode = 0, int type = 2)
    {
        tagDropRequest request;
        request.nChannel = channel;
        request.nSourceType = type;
        request.nMode = mode;
        return request;
    }

    // A window of number nPos on screen `screen` of the current panel showing `input`.
    tagWallWindow& PutWindow(int nPos, int screen, int input = 1, int kind = 2)
    {
        tagWallWindow& w = AddWindow(Cell(screen), 0, 0);
        w.nPos = nPos;
        w.nSource = input;
        w.nKind = kind;
        return w;
    }

    RecordingDevice device;
    CWallCommandContext commands{&device};
};

}  // namespace walltest
