#pragma once
// Names of the input and output channels of the audio matrices and audio cards of the current
// controller, in the six interface languages: up to 144 devices of 16 inputs and 16 outputs,
// kept in the controller's Config\AudioMatrix.xml:
//
//     <factory><devices>
//         <device id="2">
//             <channel id="3" InputName="Lectern" OutputName="Hall left" />
//         </device>
//     </devices></factory>
//
// Names are UTF-8 attributes and are the same in every language. A channel the file does not
// name, or names with an empty text, has its generated name ("AudioInput 3"). The file is loaded once, when the main frame is
// created; the audio dialogs read and rename channels. A missing or damaged file gives no names
// at all (the dialogs show their own texts) and renaming then does nothing; a damaged file is
// never written (see CXmlStoreFile). User-interface thread only.

#include "app/NameSet.h"
#include "app/XmlStoreFile.h"
#include "app/XmlStorePrinter.h"

#include <QString>

#include <map>
#include <string>

#include <tinyxml.h>

class CAudioDeviceStore {
public:
    static constexpr int kDevices = 144;
    static constexpr int kChannels = 16;
    // The audio dialogs give names of at most kCutName characters; a name of the file longer
    // than kLongName characters is cut to its first kCutName.
    static constexpr int kLongName = 64;
    static constexpr int kCutName = 60;
    // The first kCutName characters of a name, cut at whole characters (CutWholeCharacters), so
    // that the name stays whole in UTF-8.
    static QString CutName(QString name);

    CAudioDeviceStore();
    CAudioDeviceStore(const CAudioDeviceStore&) = delete;
    CAudioDeviceStore& operator=(const CAudioDeviceStore&) = delete;

    // The program's one store.
    static CAudioDeviceStore& GetInstance();

    // Reads the file (full path): 1 when it was read, and every channel 1..16 of every device
    // 1..144 that was not held yet is named, by the file or by default. A missing, empty or
    // damaged file: 0, and no name is added. Devices outside 1..144 and channels the defaults
    // do not hold (17 and up) are passed over; of two elements of one channel the first holds.
    int Load(const QString& path);

    // The channel's name in that language (0..5; empty for any other) into *out; *out is left
    // as it was when the store does not hold the channel.
    void GetInputName(int device, int channel, QString* out, int language) const;
    void GetOutputName(int device, int channel, QString* out, int language) const;

    // Renames a held channel in all six languages (the load's length rule applies; an empty name
    // gives the generated names back) and writes
    // the name into the file, adding the channel's element, or its device's (or the list, on a
    // fresh folder), when the file has none. A channel the store does not hold is left alone and
    // nothing is written; a file of another root is kept, the name refused (OtherRoot). A name the
    // file would not give back as it stands is refused, with nothing changed, and the answer says
    // why; every other answer is XmlStoreValueFault::None.
    XmlStoreValueFault SetInputName(int device, int channel, const std::string& utf8Name);
    XmlStoreValueFault SetOutputName(int device, int channel, const std::string& utf8Name);

    const QString& GetPath() const { return m_strPath; }
    bool IsFileDamaged() const { return m_file.IsDamaged(); }

private:
    using ChannelNames = std::map<int, tagNameSet>;

    static bool IsDevice(int device) { return device >= 1 && device <= kDevices; }
    void GetName(const ChannelNames* maps, int device, int channel, QString* out, int language) const;
    XmlStoreValueFault SetName(bool input, int device, int channel, const std::string& utf8Name);

    QString m_strPath;
    TiXmlDocument m_doc;
    CXmlStoreFile m_file;
    ChannelNames m_mapInputNames[kDevices];   // device 1..144 at index 0..143
    ChannelNames m_mapOutputNames[kDevices];
};
