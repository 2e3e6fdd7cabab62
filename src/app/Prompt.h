#pragma once
// Messages put to the operator: a notice (OK) or a confirmation (OK and Cancel). Every part of
// the program that shows one calls ShowPrompt, so that tests can read the text and answer
// without a window, and the look of the boxes is decided in one place.

#include <QString>

#include <functional>

enum class PromptKind {
    Notice,   // tells the operator something; the answer is not used
    Confirm,  // the caller goes on only when the operator chose OK
};

// Shows the text and waits for the operator; true when OK was chosen. Any thread may call: the
// box is shown by the user-interface thread, and the caller waits for the answer.
bool ShowPrompt(const QString& text, PromptKind kind = PromptKind::Notice);

// How prompts are shown. The default is the prompt box CInfoTip (app/InfoTip.h); with no user
// interface (no QApplication) the text goes to the daily log and the answer is Cancel.
using PromptHandler = std::function<bool(const QString& text, PromptKind kind)>;
// Replaces the handler and returns the one before; an empty handler restores the default.
PromptHandler SetPromptHandler(PromptHandler handler);
// The handler that replaced the default, or an empty one. The prompt boxes ask it instead of
// showing themselves, so a box a caller shows directly is answered like ShowPrompt.
PromptHandler ReplacedPromptHandler();
