#pragma once
// What the output-channel view of processor types 1 and 3 reads of the rest of the program: the
// output count of the controller's settings, the source list and its names, the names of the
// outputs, the scene call on the processor, the operator's texts and the cursor. The program
// answers from the frame and its stores (CFrameOutputChannelContext); tests fill a
// COutputChannelContext.

#include "app/Rect.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

class IOutputChannelContext {
public:
    virtual ~IOutputChannelContext() = default;

    // [MixMatrix] OutputChannal of the current controller's Config\setting.ini; 16 without one.
    virtual int OutputChannelSetting() const = 0;
    // The input channels of the current controller's source list, in its order.
    virtual std::vector<int> SourceChannels() const = 0;
    // The name the signal-source store gives an input channel of the current controller in the
    // interface language; false when it has none.
    virtual bool SourceName(int channel, QString& out) const = 0;
    // The name of an output (from 1) of the current controller; false when it has none.
    virtual bool OutputName(int output, QString& out) const = 0;
    // Stores the operator's name of an output of the current controller.
    // Answers why the store refused the name, for the operator, or an empty text when it took it.
    virtual QString SetOutputName(int output, const QString& name) = 0;
    virtual int ProcessorType() const = 0;
    // The scene called on the processor (the main frame's scene call): 1 called, 0 failed.
    virtual int CallScene(int group, int sceneId) = 0;
    // A text of the string table in the interface language, told to the operator.
    virtual void Prompt(unsigned stringId) = 0;
    // Where the mouse cursor is, in the view's client coordinates.
    virtual CPoint CursorClientPos() const = 0;
};

// The plain form: values set directly, calls recorded.
class COutputChannelContext : public IOutputChannelContext {
public:
    int OutputChannelSetting() const override { return nOutputSetting; }
    std::vector<int> SourceChannels() const override { return vecSourceChannels; }
    bool SourceName(int channel, QString& out) const override { return Find(mapSourceNames, channel, out); }
    bool OutputName(int output, QString& out) const override { return Find(mapOutputNames, output, out); }
    QString SetOutputName(int output, const QString& name) override
    {
        mapOutputNames[output] = name;
        return QString();
    }
    int ProcessorType() const override { return nProcessorType; }
    int CallScene(int group, int sceneId) override
    {
        vecSceneCalls.emplace_back(group, sceneId);
        return nCallResult;
    }
    void Prompt(unsigned stringId) override { vecPrompts.push_back(stringId); }
    CPoint CursorClientPos() const override { return ptCursor; }

    int nOutputSetting = 16;
    std::vector<int> vecSourceChannels;
    std::map<int, QString> mapSourceNames;
    std::map<int, QString> mapOutputNames;
    int nProcessorType = 3;
    int nCallResult = 1;
    CPoint ptCursor{-1000, -1000};

    std::vector<std::pair<int, int>> vecSceneCalls;  // group, scene id
    std::vector<unsigned> vecPrompts;

private:
    static bool Find(const std::map<int, QString>& names, int key, QString& out)
    {
        const auto it = names.find(key);
        if (it == names.end())
            return false;
        out = it->second;
        return true;
    }
};
