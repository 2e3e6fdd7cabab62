#pragma once
// Answers the program's prompts (app/Prompt.h) without a window for the length of a scope and
// keeps what they said.

#include "app/Prompt.h"

#include <QList>
#include <QStringList>

#include <mutex>

namespace testsupport {

class PromptRecorder {
public:
    // answer: what every prompt gets (true: OK).
    explicit PromptRecorder(bool answer = true);
    ~PromptRecorder();
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    void SetAnswer(bool answer);
    QStringList Texts() const;
    QList<PromptKind> Kinds() const;
    void Forget();

private:
    mutable std::mutex m_lock;
    bool m_answer;
    QStringList m_texts;
    QList<PromptKind> m_kinds;
    PromptHandler m_previous;
};

}  // namespace testsupport
