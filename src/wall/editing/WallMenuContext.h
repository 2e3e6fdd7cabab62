#pragma once
// What the wall's context menus read beyond the view's context: the preview and echo switches,
// the outside video platform, the main frame's slot-card maps, the audio bound to windows, the
// mixed-matrix outputs, the screen-control switch, the screen protocols and the texts of the
// language in use. The program answers from its stores (the frame's, in frame/wall/); tests fill a
// CWallMenuContext.

#include "app/MapFind.h"
#include "app/MixOutput.h"
#include "display/ScreenProtocol.h"

#include <QString>

#include <map>
#include <memory>

class IWallMenuContext {
public:
    virtual ~IWallMenuContext() = default;
    // The input-preview strip is receiving.
    virtual int PreviewRunning() const = 0;
    // Live previews in the windows are on.
    virtual int WindowEcho() const = 0;
    // The outside video platform's kind (2 MingSoft, 3 MEbell), whether enabled or not.
    virtual int OutsidePlatformKind() const = 0;
    // The input type of the first record of that channel in the main frame's input slot-card
    // map of the platform device in use; false when the map holds none.
    virtual bool FindInputCardType(int channel, int& type) const = 0;
    // The device audio output bound to a window number; false when none is.
    virtual bool DeviceOutputOfWindow(int window, int& output) const = 0;
    // The mixed-matrix store's configured record of a logical output; false when there is none.
    virtual bool FindLogicalOutput(int mix, int logical, tagMixOutput& out) const = 0;
    // The card type of an output in the main frame's output slot-card map; 0 when absent.
    virtual int OutputCardType(int output) const = 0;
    // The screen-control module switch.
    virtual int ScreenControl() const = 0;
    // The screen protocol chosen for a panel, and a protocol of the current controller's table;
    // false when the table has no such protocol.
    virtual int GroupProtocol(int panel) const = 0;
    virtual bool FindScreenProtocol(int id, tagScreenProtocol& out) const = 0;
    // The interface language: 0 and 1 Chinese.
    virtual int LanguageIndex() const = 0;
    // The interface text of a language key.
    virtual QString LanguageText(const QString& key) const = 0;
    // A text of the string table of the language in use; empty when it has none.
    virtual QString ResourceString(unsigned id) const = 0;
};

// The plain form: values set directly.
class CWallMenuContext : public IWallMenuContext {
public:
    int bPreviewRunning = 0;
    int bWindowEcho = 0;
    int nOutsidePlatformKind = 0;
    std::map<int, int> inputCardTypes;   // channel -> input type
    std::map<int, int> audioOutputs;     // window number -> device output
    std::map<int, tagMixOutput> logicalOutputs[4];  // per mix, by logical output
    std::map<int, int> outputCardTypes;  // output -> card type
    int bScreenControl = 0;
    int groupProtocols[4] = {};
    std::map<int, tagScreenProtocol> protocols;
    int nLanguage = 0;
    std::map<QString, QString> languageTexts;
    std::map<unsigned, QString> strings;

    int PreviewRunning() const override { return bPreviewRunning; }
    int WindowEcho() const override { return bWindowEcho; }
    int OutsidePlatformKind() const override { return nOutsidePlatformKind; }
    bool FindInputCardType(int channel, int& type) const override { return FindInMap(inputCardTypes, channel, type); }
    bool DeviceOutputOfWindow(int window, int& output) const override
    {
        return FindInMap(audioOutputs, window, output);
    }
    bool FindLogicalOutput(int mix, int logical, tagMixOutput& out) const override
    {
        return mix >= 0 && mix < 4 && FindInMap(logicalOutputs[mix], logical, out);
    }
    int OutputCardType(int output) const override
    {
        int type = 0;
        return FindInMap(outputCardTypes, output, type) ? type : 0;
    }
    int ScreenControl() const override { return bScreenControl; }
    int GroupProtocol(int panel) const override { return panel >= 0 && panel < 4 ? groupProtocols[panel] : 0; }
    bool FindScreenProtocol(int id, tagScreenProtocol& out) const override { return FindInMap(protocols, id, out); }
    int LanguageIndex() const override { return nLanguage; }
    QString LanguageText(const QString& key) const override
    {
        QString text;
        return FindInMap(languageTexts, key, text) ? text : QString();
    }
    QString ResourceString(unsigned id) const override
    {
        QString text;
        return FindInMap(strings, id, text) ? text : QString();
    }
};
