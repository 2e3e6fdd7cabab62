#include "app/HotkeyManager.h"

CHotkeyManager& CHotkeyManager::GetInstance()
{
    static CHotkeyManager manager;
    return manager;
}
