#pragma once
// What the texts written on the wall's windows and screens read of the program's stores: the
// operator's window and screen names, source names, the input table, the matrix routes and
// names, cut modes, cameras of decoder pictures, the mixed-matrix outputs and the string table.
// The program answers from its stores (CFrameLabelContext); tests fill a CWallLabelContext.
// Every look-up answers false when it finds nothing.

#include "app/NameSet.h"

#include <QString>

#include <map>
#include <tuple>
#include <utility>

class IWallLabelContext {
public:
    virtual ~IWallLabelContext() = default;

    // The interface language (0..5) and the current controller (1..4).
    virtual int Language() const = 0;
    virtual int CurrentController() const = 0;
    // A text of the string table of the language in use; empty when it has none.
    virtual QString String(unsigned id) const = 0;
    // The operator's name for a window number.
    virtual bool WindowName(int panel, int window, QString& out) const = 0;
    // The name of an input channel in source list 1..4.
    virtual bool SourceName(int list, int language, int channel, QString& out) const = 0;
    // The input table's value of a channel; 1 when the channel is not listed.
    virtual int InputTableValue(int channel) const = 0;
    // The matrix input routed to a processor input and sub-input: matrix name, matrix input
    // and its channel name.
    virtual bool MatrixInputLabel(int input, int subInput, int language, QString& matrixName, int& matrixInput,
                                  QString& channelName) const = 0;
    // The matrix, matrix input and matrix output routed to a processor input and sub-input.
    virtual bool RouteOfControllerInput(int input, int subInput, int& matrix, int& matrixInput,
                                        int& matrixOutput) const = 0;
    // The name of cut mode `mode` of an input (the frame's cut-mode records of list 0).
    virtual bool CutModeName(int input, int mode, QString& out) const = 0;
    // The camera of picture `picture` of a decoder card input, by the local camera platform.
    virtual bool ChannelCamera(int input, int picture, QString& name) const = 0;
    // Width and height of the mixed-matrix physical output with that number.
    virtual bool PhysicalOutputSize(int output, int& width, int& height) const = 0;
    // Names of the mixed-matrix outputs and sources of the current controller.
    virtual bool MixOutputText(int output, int language, QString& out) const = 0;
    virtual bool MixSourceText(int signal, int language, QString& out) const = 0;
    // The names of an output channel (screen number from 1) of wall 0..3.
    virtual bool WallChannelNames(int wall, int screen, tagNameSet& out) const = 0;
    // The display name of a matrix id.
    virtual bool MatrixName(int matrix, QString& out) const = 0;
};

// The plain form: values set directly.
class CWallLabelContext : public IWallLabelContext {
public:
    struct MatrixLabel {
        QString strMatrix;
        int nInput = 0;
        QString strChannel;
    };
    struct Route {
        int nMatrix = 0;
        int nInput = 0;
        int nOutput = 0;
    };

    int nLanguage = 0;
    int nController = 1;
    std::map<unsigned, QString> strings;
    std::map<int, QString> windowNames;                      // window number
    std::map<std::pair<int, int>, QString> sourceNames;      // (list, channel), every language
    std::map<int, int> inputTable;                           // channel -> value
    std::map<std::pair<int, int>, MatrixLabel> matrixLabels; // (input, sub-input)
    std::map<std::pair<int, int>, Route> routes;             // (input, sub-input)
    std::map<std::pair<int, int>, QString> cutModes;         // (input, mode)
    std::map<std::pair<int, int>, QString> cameras;          // (input, picture)
    std::map<int, std::pair<int, int>> physicalOutputs;      // output -> (width, height)
    std::map<int, QString> mixOutputs;
    std::map<int, QString> mixSources;
    std::map<std::pair<int, int>, QString> wallChannels;     // (wall, screen), every language
    std::map<int, QString> matrixNames;

    int Language() const override { return nLanguage; }
    int CurrentController() const override { return nController; }
    QString String(unsigned id) const override
    {
        const auto it = strings.find(id);
        return it == strings.end() ? QString() : it->second;
    }
    bool WindowName(int, int window, QString& out) const override { return Find(windowNames, window, out); }
    bool SourceName(int list, int, int channel, QString& out) const override
    {
        return Find(sourceNames, {list, channel}, out);
    }
    int InputTableValue(int channel) const override
    {
        int value = 1;
        Find(inputTable, channel, value);
        return value;
    }
    bool MatrixInputLabel(int input, int subInput, int, QString& matrixName, int& matrixInput,
                          QString& channelName) const override
    {
        MatrixLabel label;
        if (!Find(matrixLabels, {input, subInput}, label))
            return false;
        matrixName = label.strMatrix;
        matrixInput = label.nInput;
        channelName = label.strChannel;
        return true;
    }
    bool RouteOfControllerInput(int input, int subInput, int& matrix, int& matrixInput,
                                int& matrixOutput) const override
    {
        Route route;
        if (!Find(routes, {input, subInput}, route))
            return false;
        std::tie(matrix, matrixInput, matrixOutput) = std::tie(route.nMatrix, route.nInput, route.nOutput);
        return true;
    }
    bool CutModeName(int input, int mode, QString& out) const override { return Find(cutModes, {input, mode}, out); }
    bool ChannelCamera(int input, int picture, QString& name) const override
    {
        return Find(cameras, {input, picture}, name);
    }
    bool PhysicalOutputSize(int output, int& width, int& height) const override
    {
        std::pair<int, int> size;
        if (!Find(physicalOutputs, output, size))
            return false;
        std::tie(width, height) = size;
        return true;
    }
    bool MixOutputText(int output, int, QString& out) const override { return Find(mixOutputs, output, out); }
    bool MixSourceText(int signal, int, QString& out) const override { return Find(mixSources, signal, out); }
    bool WallChannelNames(int wall, int screen, tagNameSet& out) const override
    {
        QString name;
        if (!Find(wallChannels, {wall, screen}, name))
            return false;
        out.SetAll(name);
        return true;
    }
    bool MatrixName(int matrix, QString& out) const override { return Find(matrixNames, matrix, out); }

private:
    template <typename Key, typename Value>
    static bool Find(const std::map<Key, Value>& map, const Key& key, Value& out)
    {
        const auto it = map.find(key);
        if (it == map.end())
            return false;
        out = it->second;
        return true;
    }
};
