#pragma once
// The alarm sound: a player program given the sound file as one argument of its own, never a
// line for a shell, so that a file name with blanks, quotes or ";" stays a file name. Each
// sound plays on a short-lived thread of its own, so sounds of quick triggers overlap.

#include "app/Threads.h"

#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

class CAlarmSound {
public:
    // The program and the arguments before the file; "aplay -q" unless told.
    void SetPlayer(const QString& program, const QStringList& arguments);
    // Plays the file when enabled and the path is not empty; false when nothing starts.
    bool Play(bool enabled, const QString& file);
    // Stops the sounds still playing (their players end) and waits for their threads.
    void StopAll();
    ~CAlarmSound();

private:
    std::mutex m_lock;
    QString m_program = QStringLiteral("aplay");
    QStringList m_arguments{QStringLiteral("-q")};
    std::vector<ThreadHandle> m_threads;
};
