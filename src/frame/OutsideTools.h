#pragma once
// The programs and documents the operator starts from the client: the two EDID editors of the
// program folder, the outside tools of the tool list (Controllers\Config\explatform.txt) and the
// documents of the program's Doc folder.
//
// Programs are started by their absolute path without arguments and without a shell, so a path
// of the tool list chooses the program and nothing else. Documents are handed to the desktop's
// opener, and only files of document types: nothing of the Doc folder is run as a program.

#include "app/StartupRecords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class COutsideTools {
public:
    static constexpr const char* kEdidEditor = "EdidEditor.exe";
    static constexpr const char* kEEditFolder = "EEdit2\\";
    static constexpr const char* kEEdit = "EEdit.exe";

    // Starts the program of the program folder (relative path) unless a process of the name
    // runs already, wherever it was started from. 1 started; 0 when one runs or the start failed
    // (logged).
    static int StartEditor(const QString& programFolder, const QString& relative, const QString& processName);
    // Starts the tool numbered n (the first entry of that number); 0 without one or when the
    // start failed (logged), else 1. No check for a running copy.
    static int StartTool(const std::vector<tagExtPlatform>& tools, int n);
    // The program a tool's path names: itself when absolute, else the file of the program folder.
    static QString ToolProgram(const QString& path);

    // The files of the Doc folder to open, in name order: names longer than three characters of
    // a document type (IsDocument); folders are left.
    static QStringList DocumentsToOpen(const QString& docFolder);
    static bool IsDocument(const QString& fileName);
    // Opens them; the number handed to the opener.
    static int OpenDocuments(const QString& docFolder);

    // How a document is opened (the desktop's opener unless replaced); an empty opener restores
    // it. Returns the one replaced.
    using DocumentOpener = std::function<bool(const QString& path)>;
    static DocumentOpener SetDocumentOpener(DocumentOpener opener);
};
