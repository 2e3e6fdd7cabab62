#pragma once
// The platform login block: how the client reaches the upper platform server, which outside
// video platform is in use, and the stream-media platforms. It is kept in Config\TopPlant.ini
// of the program folder and read once at start (CBCGPTessalyApp::LoadPlatformLogin).
//
// The file holds the platform password as it is, because the network SDK needs it so. It is
// therefore kept owner-only: a file this program creates is, one that holds a password and is
// open to others is tightened when it is loaded, and writing a password tightens it too.
// Every writer goes through WriteTopPlantString.

#include <QString>

#include <vector>

// One stream-media platform, [StreamMeidaPlantform] keys "%d", "E%d" and "T%d".
struct tagPlatformStream {
    int nIndex = 0;  // 1..15
    char16_t szName[256] = {};
    char16_t szE[256] = {};
    char16_t szT[256] = {};
};

struct tagPlatformLogin {
    int nEnable = 0;  // 1: processors are reached through the upper platform
    char16_t szIP[128] = {};
    int nPort = 0;
    char16_t szUserName[128] = {};
    char16_t szPassword[128] = {};
    char16_t szLocalMac[128] = {};
    int nRedaduzuControlIID = 0;  // 1-based position of the processor to make current
    int n3PartyPlatformEnable = 0;
    int n3PartyPlatformKind = 0;  // which outside video platform (2 MingSoft, 3 MEbell)
    std::vector<tagPlatformStream> arrStreamPlatforms;
    int nMingSoftEnable = 0;
};

// The program folder's Config\TopPlant.ini.
QString TopPlantIniPath();
// A TopPlant file that holds a password and that others may read is made the owner's alone (the
// change, or its failure, logged).
void TightenTopPlantIfOpen(const QString& path, bool holdsPassword);
// Writes one key of TopPlant.ini (a null value deletes the key), keeping the file owner-only
// where it must be. False when the file could not be written.
bool WriteTopPlantString(const QString& section, const QString& key, const QString& value);
// The same for the login file at path (the MingSoft client keeps its own copy of the path).
bool WriteTopPlantString(const QString& path, const QString& section, const QString& key, const QString& value);
