#pragma once
// The frame's folder copies, used by the configuration export.
//
// The source folder's files and sub-folders are copied into the target folder (created when
// missing), replacing files of the same name; each copy keeps its source's permission bits. With
// overwrite (clearTarget) set, the files lying directly in an existing target are deleted first.
// A missing source copies nothing and creates nothing. Paths may be written the Windows way.
// 1 copied, 0 not.

#include <QString>

int CopyFolder(const QString& source, const QString& target, int overwrite);
int CopyFolderReplace(const QString& source, const QString& target, int clearTarget);
