#pragma once
// The language state of a test (see support/InterfaceLanguage.h).

#include "support/InterfaceLanguage.h"
