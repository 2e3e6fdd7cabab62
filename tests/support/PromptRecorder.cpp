/*
 * Swaps in a prompt handler that records and answers, and gives the previous one back at the end;
 * one lock guards the answer and both lists against prompts from other threads.
 */
#include "support/PromptRecorder.h"

namespace testsupport {

PromptRecorder::PromptRecorder(bool answer) : m_answer(answer)
{
    m_previous = SetPromptHandler([this](const QString& text, PromptKind kind) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_texts << text;
        m_kinds << kind;
        return m_answer;
    });
}

PromptRecorder::~PromptRecorder()
{
    // The installed handler holds this object's address, so it must be replaced before the members
    // are destroyed.
    SetPromptHandler(std::move(m_previous));
}

void PromptRecorder::SetAnswer(bool answer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answer = answer;
}

QStringList PromptRecorder::Texts() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_texts;
}

QList<PromptKind> PromptRecorder::Kinds() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_kinds;
}

void PromptRecorder::Forget()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_texts.clear();
    m_kinds.clear();
}

}  // namespace testsupport
