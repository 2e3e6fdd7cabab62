#pragma once
// The screens of each wall that a System User (user type 3) may operate, held for the run only,
// and the permission check the wall and the window commands ask before an operator acts on a
// screen. User-interface thread only.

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

    // The first entry of that name (byte for byte) into *out: 1; 0 when there is none.
    int FindUser(const std::string& name, tagUserScreenRights* out) const;
    // The first entry with that name and power gets `screens` as its list of wall `panel`; without
    // one a new entry is appended. A panel outside 0..3 changes nothing.
    void SetUserScreens(const std::string& name, int power, int panel, const std::vector<int>& screens);
    // 1 allowed, 0 denied, by user type: 0 and 2 allowed, 1 denied, 3 allowed when the user's list
    // of that wall holds the screen; any other type denied.
    int CanControl(int panel, int screen, const std::string& name, int type) const;
    // The same answer for an entry already looked up; `user` is null when the user has none.
    static int CanControlEntry(const tagUserScreenRights* user, int panel, int screen, int type);
    void Clear() { m_vecUsers.clear(); }

private:
    std::vector<tagUserScreenRights> m_vecUsers;
};
