#pragma once
// A step handed to the thread an object lives on, for workers whose results belong there.

#include <functional>
#include <stop_token>

class QObject;

// Runs fn on the thread `receiver` lives on and waits for it (at once when already there). False,
// and fn never runs, once `stop` is requested before fn has started; fn that has started is
// always waited for. fn must not wait for the caller.
bool RunOnThreadOf(QObject* receiver, std::stop_token stop, const std::function<void()>& fn);

// Queues fn to the thread `receiver` lives on and returns at once; fn runs there later, and not at
// all once `receiver` is gone. Everything the caller wrote before, fn's own captures included, is
// seen there as the caller left it, in a way ThreadSanitizer sees too: a worker hands its results
// over through this, never through a bare queued call.
void PostToThreadOf(QObject* receiver, std::function<void()> fn);
