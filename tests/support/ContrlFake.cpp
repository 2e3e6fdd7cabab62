/*
 * Stands in for the processor library's connection: calls are recorded in order, then refused or
 * answered from tables filled by the test. Connects and calls both pass through Take, which
 * records first and then decides on a refusal; closing and reconnecting are recorded directly, so
 * a planned failure never touches them. One non-recursive mutex guards the tables, the call list
 * and the handle sets.
 */
#include "support/ContrlFake.h"

namespace testsupport {

std::vector<int> ContrlFake::CallRecord::Ints() const
{
    std::vector<int> ints;
    contrl::wire::Reader reader(request);
    for (int32_t v = 0; reader.Int(v);)
        ints.push_back(v);
    return ints;
}

std::string ContrlFake::CallRecord::Text() const
{
    contrl::wire::Reader reader(request);
    std::string text;
    // Bytes left over after the text also give an empty result, so an empty text and a request of
    // another shape look alike.
    return reader.Text(text) && reader.Done() ? text : std::string();
}

ContrlFake::ContrlFake()
{
    contrl::SetFakeProcessor(this);
}

ContrlFake::~ContrlFake()
{
    contrl::SetFakeProcessor(nullptr);
}

void ContrlFake::Answer(const std::string& call, std::string payload)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers[call] = std::move(payload);
}

void ContrlFake::AnswerInts(const std::string& call, std::initializer_list<int> ints)
{
    contrl::wire::Writer writer;
    for (int v : ints)
        writer.Int(v);
    // Answer takes the lock itself, so it must not be held here.
    Answer(call, writer.Bytes());
}

void ContrlFake::Fail(const std::string& call, int count, uint32_t code)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Replaces an earlier plan for the same name, including what was left of its count.
    m_failures[call] = {count, code};
}

void ContrlFake::Clear(const std::string& call)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.erase(call);
    m_failures.erase(call);
}

long ContrlFake::OpenHandle()
{
    std::lock_guard<std::mutex> guard(m_lock);
    const long handle = m_nextHandle++;
    m_open.insert(handle);
    return handle;
}

std::vector<ContrlFake::CallRecord> ContrlFake::Calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

std::vector<std::string> ContrlFake::CallNames() const
{
    std::vector<std::string> names;
    // Calls returns a copy made under the lock, so the loop runs without holding it.
    for (const CallRecord& c : Calls())
        names.push_back(c.name);
    return names;
}

int ContrlFake::Count(const std::string& call) const
{
    int n = 0;
    for (const CallRecord& c : Calls())
        n += c.name == call ? 1 : 0;
    return n;
}

void ContrlFake::ResetCalls()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.clear();
}

// The caller must hold m_lock.
bool ContrlFake::Take(const std::string& name, long handle, const std::string& request)
{
    m_calls.push_back({name, handle, request});
    m_refusalCode = 0;
    const auto it = m_failures.find(name);
    if (it == m_failures.end())
        return true;
    m_refusalCode = it->second.code;
    // With a count of 2, the first call leaves 1 and the second reaches 0 and erases the entry, so
    // the third succeeds. A count of 0 skips the decrement and refuses until Clear or a new Fail.
    if (it->second.left > 0 && --it->second.left == 0)
        m_failures.erase(it);
    return false;
}

bool ContrlFake::Open(const char* call, const std::string& request, long* plHandle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!Take(call, 0, request))
        return false;
    *plHandle = m_nextHandle++;
    m_open.insert(*plHandle);
    return true;
}

bool ContrlFake::Owns(long lHandle) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Close leaves the handle in m_open, so a closed one is still owned.
    return m_open.count(lHandle) != 0;
}

bool ContrlFake::Call(long lHandle, const char* call, const std::string& request, std::string* reply)
{
    const std::string name = call ? call : "";
    std::lock_guard<std::mutex> guard(m_lock);
    // A closed handle stays known, as the library's do, and fails every call.
    if (!Take(name, lHandle, request)) {
        if (m_refusalCode != 0)
            *reply = contrl::wire::Writer().Int(static_cast<int32_t>(m_refusalCode)).Bytes();
        return false;
    }
    // Checked after Take, so a call on a closed handle is still recorded and uses up a planned
    // failure.
    if (m_closed.count(lHandle))
        return false;
    const auto it = m_answers.find(name);
    *reply = it == m_answers.end() ? std::string() : it->second;
    return true;
}

void ContrlFake::Close(long lHandle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back({"HT_CloseConnection", lHandle, {}});
    m_closed.insert(lHandle);
}

void ContrlFake::EnableReconnect(long lHandle, bool bEnable)
{
    contrl::wire::Writer request;
    request.Int(bEnable ? 1 : 0);
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back({"HT_EnableReconnectThread", lHandle, request.Bytes()});
    // The fake's links never drop, so a reconnect worker would have nothing to do; a closed
    // handle is opened again as the worker would.
    if (bEnable)
        m_closed.erase(lHandle);
}

}  // namespace testsupport
