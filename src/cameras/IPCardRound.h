#pragma once
// One round of asking every IP decoder card for its pictures' stream URLs: a worker per card, all
// at once, and one deadline for the round. What a card answers belongs to its round: an answer
// that comes after the round's deadline is dropped, never written anywhere later. A worker is done
// with its card within its channel's time-outs and then waits for a card of a later round; none
// is ever killed, and the program's end lets them finish and ends them (JoinWorkers).

#include "cameras/IPCardReplies.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// The lock under which a card's worker hands its answer to the round.
extern std::mutex g_csIPCardTable;

// The state one round shares with its workers; guarded by g_csIPCardTable.
struct tagIPCardRoundState {
    std::condition_variable changed;
    bool bClosed = false;  // the deadline passed or the round was taken in: later answers are dropped
    int nPending = 0;      // workers that have not handed in yet
    std::vector<std::pair<int, ipcard::tagCardUrls>> answers;  // card id -> answer, in arrival order
};

// What one worker is handed; it owns the job and frees it.
struct tagIPCardJob {
    std::shared_ptr<tagIPCardRoundState> pRound;
    int nCard = 0;
    int nCardType = 0;
    char szIp[16] = {};  // dotted IPv4 text, terminated
};

// The worker of one card: asks it "<gallurl,U>" over its own channel (2000 ms time-outs), reads
// one reply of at most 1024 bytes and hands what it reads to the round, unless the round has
// closed. Frees the job.
void IPCardUrlThreadProc(tagIPCardJob* pJob);
// Its two halves: the exchange with the card (true when its URLs were read), and the answer
// handed to the round, which frees the job.
bool AskCardForUrls(const tagIPCardJob& job, ipcard::tagCardUrls* urls);
void HandInCardUrls(tagIPCardJob* pJob, bool read, ipcard::tagCardUrls urls);

class CIPCardRound {
public:
    // How long a round waits for its cards.
    static constexpr int kRoundMs = 4000;

    // Hands each job (a job per card with a known address) to a worker of its own, waits for all
    // of them or the deadline and returns the answers that came in time, by card id. On the
    // user-interface thread the wait keeps the window painting (no input is taken meanwhile).
    static std::vector<std::pair<int, ipcard::tagCardUrls>> Run(std::vector<tagIPCardJob> jobs);

    // For tests: the round's deadline in ms (0 restores kRoundMs).
    static void SetTestDeadline(int ms);
    // Answers that came after their round had closed, since the program started.
    static int LateAnswers();
    // The card workers there are, busy or waiting.
    static int WorkerCount();
    // Lets every worker finish its card, then ends them all (the program's end).
    static void JoinWorkers();
};
