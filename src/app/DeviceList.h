#pragma once
// The controllers (video-wall processors) this client knows, up to four, and the number of the
// one it works on. The number of the current controller names its folder "Controllers\<n>\"
// below the program folder, from which almost every other store reads.
//
// Kept in Controllers\Config\MultiDevice.xml:
//     <device_list selected="1">
//         <device id="1" enable="1" name="..." type="4" NetModeType="1" ip="192.168.1.10"
//                 port="5000" com="COM1" baudrate="115200" />
//     </device_list>
// The controllers that persist are the device elements in the file: the multi-device settings
// add the element (and, on a fresh folder, the file) of a controller the operator fills in.
//
// Used on the user-interface thread. Connect workers read the current number and the current
// record while the user-interface thread leaves them alone; there is no lock. The matrix layout
// workers read nothing here: they are given the current controller's address when they start.

#include "app/XmlStoreFile.h"
#include "app/XmlStorePrinter.h"

#include <QString>

#include <tinyxml.h>

#include <map>

struct tagControllerInfo {
    int nEnable = 0;     // 1: offered for selection (the ribbon's controller box lists only these)
    int nType = 0;       // processor type code (as g_nProcessorType)
    QString strName;
    int nNetMode = 0;    // non-zero: network (strIP, nPort); 0: serial line (nCom, nBaudRate)
    QString strIP;
    int nPort = 0;
    int nCom = 0;        // 1 for "COM1"
    int nBaudRate = 0;
};

class CDeviceList {
public:
    CDeviceList();
    CDeviceList(const CDeviceList&) = delete;
    CDeviceList& operator=(const CDeviceList&) = delete;

    // The program's one list.
    static CDeviceList& GetInstance();

    // Reads the list from the file (full path). A missing or damaged file leaves the list empty
    // and the current number as it was; a damaged file is also never written (see CXmlStoreFile).
    // Only device ids 1 to 4 are taken; a later element with the same id wins; "selected" is taken
    // as it stands.
    void Load(const QString& path);

    int GetCurrentIndex() const { return m_nCurrent; }
    // Makes n the current controller and saves the list.
    void SetCurrentIndex(int n);

    // The record of that number; an empty record for an unlisted number. A read adds nothing: a
    // record made up by a look-up would let Connect try a port nobody listed.
    const tagControllerInfo& GetDevice(int id) const;
    // The record of that number to change in memory, not saved: an unlisted number is added,
    // in memory only, and is gone at exit.
    tagControllerInfo& EditDevice(int id);
    // A copy of the current controller's record in *out; false, and *out untouched, when the list
    // has none of that number (nothing is added).
    bool GetCurrentDevice(tagControllerInfo* out) const;
    // out becomes a copy of the list.
    std::map<int, tagControllerInfo>& GetDeviceMap(std::map<int, tagControllerInfo>& out) const;
    // Replaces the whole record of a listed number (an unlisted number changes nothing) and saves
    // it as StoreDevice does, with its element. False when the file could not be written; the
    // record then stays as it was. False too, with nothing changed and why in *fault when given,
    // when the file would not give the name or the address back as they stand or holds another
    // root.
    bool UpdateDevice(int id, tagControllerInfo rec, XmlStoreValueFault* fault = nullptr);
    // The multi-device settings' OK: number id becomes rec, listed or not, and is saved; a number
    // 1..4 the file has no element for gets one (and a missing file its list), so that it is
    // there after a restart. False, with nothing changed, when the write failed, and when the file
    // would not give the name or the address back or holds another root (why in *fault).
    bool StoreDevice(int id, tagControllerInfo rec, XmlStoreValueFault* fault = nullptr);
    // Takes the number off the list and its elements out of the file, and saves (a row the
    // operator emptied); true at once for an unlisted number. False when the write failed.
    bool RemoveDevice(int id);

    // Stores the processor type detected after a connect as the type of the current controller
    // and saves. Only the current one: the other controllers are other processors, and an SDI
    // matrix (whose type is never detected) must keep the type it was configured with.
    void SetCurrentDeviceType(int type);

    // For type 5 (mixed matrix): the listed controllers of that type. Any other type: none.
    std::map<int, tagControllerInfo>& GetDevicesOfType(std::map<int, tagControllerInfo>& out, int type) const;

    // True when the last Load found the file present but unreadable or unparsable.
    bool IsFileDamaged() const { return m_file.IsDamaged(); }

private:
    TiXmlElement* Root();
    bool Save();

    QString m_strPath;
    std::map<int, tagControllerInfo> m_mapDevices;
    int m_nCurrent = 1;
    TiXmlDocument m_doc;
    CXmlStoreFile m_file;
};
