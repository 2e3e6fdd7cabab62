#include "app/UserRights.h"

#include <algorithm>

CUserRights& CUserRights::GetInstance()
{
    static CUserRights rights;
    return rights;
}

int CUserRights::FindUser(const std::string& name, tagUserScreenRights* out) const
{
    for (const tagUserScreenRights& user : m_vecUsers) {
        if (user.strName == name) {
            if (out)
                *out = user;
            return 1;
        }
    }
    return 0;
}

void CUserRights::SetUserScreens(const std::string& name, int power, int panel, const std::vector<int>& screens)
{
    if (panel < 0 || panel > 3)
        return;
    for (tagUserScreenRights& user : m_vecUsers) {
        if (user.strName == name && user.nPower == power) {
            user.vecScreens[panel] = screens;
            return;
        }
    }
    tagUserScreenRights user;
    user.strName = name;
    user.nPower = power;
    user.vecScreens[panel] = screens;
    m_vecUsers.push_back(std::move(user));
}

int CUserRights::CanControl(int panel, int screen, const std::string& name, int type) const
{
    if (type != 3)
        return CanControlEntry(nullptr, panel, screen, type);
    tagUserScreenRights user;
    return CanControlEntry(FindUser(name, &user) ? &user : nullptr, panel, screen, type);
}

int CUserRights::CanControlEntry(const tagUserScreenRights* user, int panel, int screen, int type)
{
    switch (type) {
    case 0:
    case 2:
        return 1;
    case 3: {
        if (!user || panel < 0 || panel > 3)
            return 0;
        const std::vector<int>& screens = user->vecScreens[panel];
        return std::find(screens.begin(), screens.end(), screen) != screens.end() ? 1 : 0;
    }
    default:
        return 0;
    }
}
