#pragma once
// What the operator is told when a command of their work was not sent because the window they
// chose is no longer that window: the outcome first (nothing was sent), then what became of it.

#include "wall/commands/WallChanges.h"

#include <QString>

enum class ChosenWindowFate;

// The text in the language installed now: group from 0, nPos the window's number; scene is the
// last scene call on the group, read only for ChosenWindowFate::SceneCalled.
QString ChosenWindowRefusalText(int group, int nPos, ChosenWindowFate fate, const tagSceneCalled& scene);
