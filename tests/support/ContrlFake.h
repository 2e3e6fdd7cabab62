#pragma once
// The processor library without a processor, for unit tests of the code that calls it: while a
// ContrlFake lives, HT_Connect and HT_Connect2 open handles of the fake, and every library call on
// them is recorded in order and answered from a table instead of going over the wire. The
// library's own argument checks and reply decoding still run, so a caller sees exactly what a
// processor giving those answers would make of its calls.
//
// Requests and answers are the payloads of docs/processor-protocol.md: ints, records as their
// byte images, texts and lists. A call without an answer in the table succeeds with an empty
// payload: commands succeed, and queries fail as a processor's malformed reply would.

#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlWire.h"

#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport {

class ContrlFake : public contrl::FakeProcessor {
public:
    struct CallRecord {
        std::string name;     // the library function: "HT_AudioSwitch", "HT_Connect", ...
        long handle = 0;      // 0 for a connect
        std::string request;  // the request payload
        // The request read as consecutive ints (ints and records of ints); a text's length and
        // bytes are read as ints too, so use Text for those.
        std::vector<int> Ints() const;
        // The request read as one text (HT_Passthough, HT_SendRawData); empty when it is not one.
        std::string Text() const;
    };

    // Installs itself for the process; HT_Initialize must still be called as for the library.
    ContrlFake();
    // Removes itself: its handles become unknown to the library.
    ~ContrlFake() override;
    ContrlFake(const ContrlFake&) = delete;
    ContrlFake& operator=(const ContrlFake&) = delete;

    // Every later call of that name succeeds with this payload.
    void Answer(const std::string& call, std::string payload);
    void AnswerInts(const std::string& call, std::initializer_list<int> ints);
    template <class T>
    void AnswerRecord(const std::string& call, const T& record)
    {
        Answer(call, contrl::wire::Writer().Record(record).Bytes());
    }
    // A list reply: the count, then each item.
    template <class T>
    void AnswerList(const std::string& call, const std::vector<T>& items)
    {
        Answer(call, contrl::wire::Writer().List(items.data(), static_cast<int>(items.size())).Bytes());
    }
    // The next count calls of that name fail (0: every one until Clear); "HT_Connect" and
    // "HT_Connect2" fail connects. A refusal code other than 0 travels with each refusal, for
    // HT_GetLastError.
    void Fail(const std::string& call, int count = 0, uint32_t code = 0);
    // Forgets the answers and failures of that name.
    void Clear(const std::string& call);

    // A handle opened as a successful HT_Connect would, without recording a call.
    long OpenHandle();
    std::vector<CallRecord> Calls() const;
    std::vector<std::string> CallNames() const;
    int Count(const std::string& call) const;
    void ResetCalls();

    // contrl::FakeProcessor
    bool Open(const char* call, const std::string& request, long* plHandle) override;
    bool Owns(long lHandle) const override;
    bool Call(long lHandle, const char* call, const std::string& request, std::string* reply) override;
    void Close(long lHandle) override;
    void EnableReconnect(long lHandle, bool bEnable) override;

private:
    // Records the call; false when it is to fail (a failure to come is used up).
    bool Take(const std::string& name, long handle, const std::string& request);

    mutable std::mutex m_lock;
    std::vector<CallRecord> m_calls;
    std::map<std::string, std::string> m_answers;
    struct Failure {
        int left = 0;  // count left, 0 for every call
        uint32_t code = 0;
    };
    std::map<std::string, Failure> m_failures;
    uint32_t m_refusalCode = 0;  // of the call Take refused last
    std::set<long> m_open;
    std::set<long> m_closed;
    long m_nextHandle = 0x40000001;  // far from the library's own numbers
};

}  // namespace testsupport
