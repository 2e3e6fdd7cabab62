#pragma once
// What the signal-source tree reads and writes outside itself: the main frame's input lists and
// cut modes, the names of inputs and controllers, the operator's source groups, the audio bound
// to inputs, the input table's signal types, the mixed-matrix records, and the wall view and
// processor connection that drops and double-clicks reach. The program answers from the frame
// and its stores (frame/sources/FrameSourceTreeContext.h); tests fill a CSourceTreeContext.
//
// User-interface thread only.

#include "app/ConfigFileRecords.h"
#include "app/DeviceRecords.h"
#include "app/MixOutput.h"
#include "sources/SourceGroupStore.h"

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <vector>

class IIPCardPropContext;
class ISourceWall;

// Processor types the source trees tell apart: the mixed matrix, and the splicing processors
// (types 2 and 4), whose inputs carry cut modes.
inline constexpr int kMixMatrixProcessorType = 5;
inline bool IsSplicingProcessorType(int type)
{
    return type == 2 || type == 4;
}

class ISourceTreeContext {
public:
    virtual ~ISourceTreeContext() = default;

    // The processor type code (5: the mixed matrix) and the index of the current controller.
    virtual int ProcessorType() const = 0;
    virtual int ControllerIndex() const = 0;
    virtual int LanguageIndex() const = 0;
    // Index of the input list and cut-mode map the operator works on: the platform's device in
    // upper-platform mode, else 0; -1 when the platform's device has no list.
    virtual int SourceListIndex() const = 0;

    // The frame's input list of that index (0..3); the tree appends its defaults to list 0.
    virtual std::vector<tagSourceRecord>* SourceList(int index) = 0;
    // The frame's cut modes (numbers and names) of that index, by input; null outside 0..3.
    virtual const std::map<int, tagSourceRegions>* CutModes(int index) const = 0;
    // The mode a window of the input shows next: set only where the input has cut modes.
    virtual void SetCurrentMode(int index, int channel, int mode) = 0;

    // The name of a controller (1..) in a language, as the frame keeps it; empty when unknown.
    virtual QString ControllerName(int controller, int language) const = 0;
    // The signal-source store's name of an input; false when the store names none.
    virtual bool SourceName(int controller, int language, int channel, QString* name) const = 0;
    // The store's name of a mixed-matrix source; false when it names none.
    virtual bool MixSourceText(int controller, int mixId, int language, QString* name) const = 0;
    // Text of a string resource of the interface.
    virtual QString ResourceString(unsigned id) const = 0;

    // The operator's groups of processor inputs, by group number.
    virtual std::map<int, tagSourceGroup> Groups() const = 0;
    virtual void SetGroupStatus(int group, int status) = 0;

    // Whether audio follows the input (the audio-video synchronous map has it enabled).
    virtual bool IsAudioBound(int input) const = 0;
    // The picture an input of card kind 4 or 17 shows, by the input table's signal type.
    virtual int SignalTypeImage(int channel, int kind) const = 0;
    // The mixed-matrix records in the store's order: mix id, processor input, quarter index.
    virtual std::vector<tagMixOutput> MixRecords() const = 0;
    // The matrix output wired to a processor input and mode: true with its two values.
    virtual bool MatrixWiring(int channel, int mode, int* matrixId, int* output) const = 0;

    // ---- Drops and double-clicks ----
    // The wall inputs are dropped on; null when there is none.
    virtual ISourceWall* Wall() const = 0;
    // The logged-in operator's type (1: Users, who may not change the wall).
    virtual int LoginUserType() const = 0;
    // The display names of an input and, for a mode 1..255, of its cut mode; empty when unknown.
    virtual void FillSourceName(int channel, int mode, QString* source, QString* modeName) const = 0;
    // The configured logical output of a screen of the mixed matrix: its physical output in
    // nPhysical. False when the screen has none.
    virtual bool FindLogicalOutput(int screen, tagMixOutput* out) const = 0;
    // The processor library's connection handle.
    virtual long DeviceHandle() const = 0;

    // ---- The context menu's commands ----
    // The operator's groups the menu edits; the program's store.
    virtual CSourceGroupStore& GroupStore() = 0;
    // Whether the current controller is reached over a serial line.
    virtual bool IsSerialController() const = 0;
    // The screen-control protocol of the current panel's screen group.
    virtual int ScreenProtocol() const = 0;
    // A controller's name in every language, kept by the frame and the names store. Each of the
    // three answers why the store refused the name, for the operator (nothing changed then), or
    // an empty text when the name was taken.
    virtual QString SetControllerName(int controller, const QString& name) = 0;
    // The names store's name of an input, or of a mixed-matrix source.
    virtual QString SetSourceName(int controller, int channel, const QString& name) = 0;
    virtual QString SetMixSourceName(int controller, int mixId, const QString& name) = 0;
    // The current panel's windows take consecutive inputs from that one on.
    virtual void SwitchGroupWindowsToInput(int channel) = 0;
    virtual void RepaintWall() = 0;
    // The quadrant modes of an IP decoder card input follow its picture size.
    virtual void SetQuadrantRects(int channel, int height, int width) = 0;
    // After an input's picture became width x height: the wall view sends the processor the cut
    // of every window showing the input again; nothing without a wall view.
    virtual void ResendInputCuts(int input, int height, int width) = 0;
    virtual void StopScenePolling() = 0;
    virtual void StartScenePolling(int arm) = 0;
    // The cut modes of an input in the list the operator works on and in Config/SignalMode.ini:
    // a mode appended after the input's last one, one rewritten, one removed with the rest
    // renumbered. Each answers why the edit was not taken, for the operator (the file did not
    // take it, and the list is put back), or an empty text.
    virtual QString AddSignalMode(int channel, int hstart, int vstart, int hsize, int vsize, const QString& name) = 0;
    virtual QString UpdateSignalMode(int channel, int mode, int hstart, int vstart, int hsize, int vsize,
                                     const QString& name) = 0;
    virtual QString RemoveSignalMode(int channel, int mode) = 0;
    // The current screen group's windows read back from the processor.
    virtual void ReloadGroupWindows() = 0;
    // What the IP decoder card properties dialog the menu opens reaches.
    virtual std::unique_ptr<IIPCardPropContext> MakeIPCardPropContext() = 0;
};

// The plain form: values set directly, what the tree writes recorded.
class CSourceTreeContext : public ISourceTreeContext {
public:
    int nProcessorType = 4;
    int nController = 1;
    int nLanguage = 0;
    int nSourceListIndex = 0;
    std::vector<tagSourceRecord> sources[4];
    std::map<int, tagSourceRegions> cutModes[4];
    std::map<int, int> currentModes[4];          // what SetCurrentMode left, by input
    std::map<int, QString> controllerNames;      // by controller, every language
    std::map<int, QString> sourceNames;          // by input; absent: unnamed
    std::map<int, QString> mixNames;             // by mix id; absent: unnamed
    std::map<unsigned, QString> strings;
    std::map<int, tagSourceGroup> groups;
    std::set<int> audioBound;
    std::map<int, int> signalTypes;              // input table: input -> 1 HDMI, 2 DVI, 3 HDBaseT, ...
    std::vector<tagMixOutput> mixRecords;
    std::map<int, std::pair<int, int>> wiring;   // channel << 8 | mode -> matrix id, output
    ISourceWall* pWall = nullptr;
    int nLoginUserType = 0;
    std::map<int, tagMixOutput> logicalOutputs;  // by screen
    long lDeviceHandle = 0;

    int ProcessorType() const override { return nProcessorType; }
    int ControllerIndex() const override { return nController; }
    int LanguageIndex() const override { return nLanguage; }
    int SourceListIndex() const override { return nSourceListIndex; }
    std::vector<tagSourceRecord>* SourceList(int index) override { return Valid(index) ? &sources[index] : nullptr; }
    const std::map<int, tagSourceRegions>* CutModes(int index) const override
    {
        return Valid(index) ? &cutModes[index] : nullptr;
    }
    void SetCurrentMode(int index, int channel, int mode) override
    {
        if (Valid(index) && cutModes[index].count(channel))
            currentModes[index][channel] = mode;
    }
    QString ControllerName(int controller, int) const override { return Find(controllerNames, controller); }
    bool SourceName(int, int, int channel, QString* name) const override { return Lookup(sourceNames, channel, name); }
    bool MixSourceText(int, int mixId, int, QString* name) const override { return Lookup(mixNames, mixId, name); }
    QString ResourceString(unsigned id) const override { return Find(strings, id); }
    std::map<int, tagSourceGroup> Groups() const override
    {
        if (!pGroupStore)
            return groups;
        std::map<int, tagSourceGroup> stored;
        pGroupStore->GetGroups(stored);
        return stored;
    }
    void SetGroupStatus(int group, int status) override
    {
        if (pGroupStore)
            pGroupStore->SetGroupStatus(group, status);
        else if (const auto it = groups.find(group); it != groups.end())
            it->second.Status = status;
    }
    bool IsAudioBound(int input) const override { return audioBound.count(input) != 0; }
    int SignalTypeImage(int channel, int kind) const override;
    std::vector<tagMixOutput> MixRecords() const override { return mixRecords; }
    bool MatrixWiring(int channel, int mode, int* matrixId, int* output) const override
    {
        const auto it = wiring.find(channel << 8 | mode);
        if (it == wiring.end())
            return false;
        *matrixId = it->second.first;
        *output = it->second.second;
        return true;
    }
    ISourceWall* Wall() const override { return pWall; }
    int LoginUserType() const override { return nLoginUserType; }
    // Names from sourceNames and the cut modes of the list the operator works on.
    void FillSourceName(int channel, int mode, QString* source, QString* modeName) const override;
    bool FindLogicalOutput(int screen, tagMixOutput* out) const override
    {
        const auto it = logicalOutputs.find(screen);
        if (it == logicalOutputs.end())
            return false;
        *out = it->second;
        return true;
    }
    long DeviceHandle() const override { return lDeviceHandle; }

    // The menu: a group store the test owns (Groups then reads it), the controller's line and
    // screen protocol; what the commands ask is recorded in calls, in order ("SwitchGroup 3",
    // "Repaint", "Quadrants 3 1080 1920", "ResendCuts 3 1080 1920", "StopPolling", "StartPolling 1");
    // names set go into the
    // name maps above.
    CSourceGroupStore* pGroupStore = nullptr;
    bool bSerialController = false;
    int nScreenProtocol = 0;
    std::vector<QString> calls;

    CSourceGroupStore& GroupStore() override { return pGroupStore ? *pGroupStore : m_ownGroups; }
    bool IsSerialController() const override { return bSerialController; }
    int ScreenProtocol() const override { return nScreenProtocol; }
    QString SetControllerName(int controller, const QString& name) override
    {
        controllerNames[controller] = name;
        return QString();
    }
    QString SetSourceName(int, int channel, const QString& name) override
    {
        sourceNames[channel] = name;
        return QString();
    }
    QString SetMixSourceName(int, int mixId, const QString& name) override
    {
        mixNames[mixId] = name;
        return QString();
    }
    void SwitchGroupWindowsToInput(int channel) override { calls.push_back(QStringLiteral("SwitchGroup %1").arg(channel)); }
    void RepaintWall() override { calls.push_back(QStringLiteral("Repaint")); }
    void SetQuadrantRects(int channel, int height, int width) override
    {
        calls.push_back(QStringLiteral("Quadrants %1 %2 %3").arg(channel).arg(height).arg(width));
    }
    void ResendInputCuts(int input, int height, int width) override
    {
        calls.push_back(QStringLiteral("ResendCuts %1 %2 %3").arg(input).arg(height).arg(width));
    }
    void StopScenePolling() override { calls.push_back(QStringLiteral("StopPolling")); }
    void StartScenePolling(int arm) override { calls.push_back(QStringLiteral("StartPolling %1").arg(arm)); }
    // The cut modes go to cutModes of the list index and to this file.
    QString strSignalModePath;
    QString AddSignalMode(int channel, int hstart, int vstart, int hsize, int vsize, const QString& name) override;
    QString UpdateSignalMode(int channel, int mode, int hstart, int vstart, int hsize, int vsize,
                          const QString& name) override;
    QString RemoveSignalMode(int channel, int mode) override;
    void ReloadGroupWindows() override { calls.push_back(QStringLiteral("ReloadGroupWindows")); }
    std::unique_ptr<IIPCardPropContext> MakeIPCardPropContext() override;

private:
    CSourceGroupStore m_ownGroups;

    static bool Valid(int index) { return index >= 0 && index < 4; }
    template <class Key>
    static QString Find(const std::map<Key, QString>& map, Key key)
    {
        const auto it = map.find(key);
        return it == map.end() ? QString() : it->second;
    }
    static bool Lookup(const std::map<int, QString>& map, int key, QString* name)
    {
        const auto it = map.find(key);
        if (it == map.end())
            return false;
        *name = it->second;
        return true;
    }
};
