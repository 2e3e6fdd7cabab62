#include "link/KorvathsQuery.h"

std::atomic<int> g_bKorvathsQueryDone{0};
std::atomic<int> g_nKorvathsQueryPos{0};
