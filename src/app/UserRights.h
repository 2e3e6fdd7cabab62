#pragma once
// The screens of each wall that a System User (user type 3) may operate, and the permission check
// the wall and the window commands ask before an operator acts on a screen. User-interface thread
// only.
//
// The table is kept in Controllers\Config\UserRights.xml so that a System User keeps the screens
// across a restart:
//     <ROOT>
//         <user name="operator" power="3">
//             <panel id="0"><screen id="2" /><screen id="3" /></panel>
//         </user>
//     </ROOT>
// Names in the file are UTF-8; in memory they are in the ANSI code page, as the callers pass them.
// A file that cannot be read or parsed is kept as it is, read as empty and never written (see
// CXmlStoreFile); rights set meanwhile hold for the run only.

#include "app/XmlStoreFile.h"
#include "app/XmlStorePrinter.h"

#include <QString>

#include <tinyxml.h>

#include <string>
#include <vector>

struct tagUserScreenRights {
    std::string strName;              // the user's name in the ANSI code page
    int nPower = 0;
    std::vector<int> vecScreens[4];   // permitted screen numbers (from 1) of walls 0..3
};

class CUserRights {
public:
    static CUserRights& GetInstance();

    // The program folder's Controllers\Config\UserRights.xml.
    static QString DefaultPath();
    // Empties the table and reads it from the file (full path); from then on every
    // SetUserScreens is saved to it. A missing file gives an empty table and is created by the
    // first save; a damaged one gives an empty table and is never written.
    void Load(const QString& path);

    // The first entry of that name (byte for byte) into *out: 1; 0 when there is none.
    int FindUser(const std::string& name, tagUserScreenRights* out) const;
    // The first entry with that name and power gets `screens` as its list of wall `panel`; without
    // one a new entry is appended. A panel outside 0..3 changes nothing. Once the table was
    // loaded, the file is rewritten; false when that write failed (the change then holds for the
    // run only). A name the file would not give back as it stands is refused: false, nothing
    // changed, and why in *fault when given.
    bool SetUserScreens(const std::string& name, int power, int panel, const std::vector<int>& screens,
                        XmlStoreValueFault* fault = nullptr);
    // 1 allowed, 0 denied, by user type: 0 and 2 allowed, 1 denied, 3 allowed when the user's list
    // of that wall holds the screen; any other type denied.
    int CanControl(int panel, int screen, const std::string& name, int type) const;
    // The same answer for an entry already looked up; `user` is null when the user has none.
    static int CanControlEntry(const tagUserScreenRights* user, int panel, int screen, int type);
    // Empties the table and forgets its file (nothing is written).
    void Clear();

private:
    bool SaveEntry(const tagUserScreenRights& user, int panel);

    std::vector<tagUserScreenRights> m_vecUsers;
    TiXmlDocument m_doc;
    CXmlStoreFile m_file;
};
