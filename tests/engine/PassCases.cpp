/*
 * Builds the check pass's cases and runs one. Run writes each entry's baseline file and serves
 * each distinct page from a local server. It then adds the rows to a fake host, runs the passes in
 * order and gathers calls, statuses, flags, files, requests and answer order into an Outcome.
 * Pages are deduplicated by path, so the first entry naming a path sets its answer. When a case
 * asks for reversed answers and the pass fetches ahead, CReverseTurns holds each request's thread
 * until all pages are asked for, then releases them last page first; otherwise the server sends
 * each page's bytes as they stand.
 */
#include "tests/engine/PassCases.h"

#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <utility>

#include "platform/file/File.h"
#include "platform/inet/Inet.h"
#include "tests/engine/FakeHost.h"

using testsupport::HttpRequest;
using testsupport::HttpServer;

namespace passcases {

namespace {

// The calls a manual pass makes for an entry found unchanged, before that entry's own status call;
// a timed pass makes none for such an entry, as the timed cases show.
const std::vector<std::string> kManualNoNews = {"icon 135", "tip zandowa(更新情報無し)"};
// The calls for entry 0 found changed, its status call included; every case with a change at entry
// 0 puts them first, whether its pass is manual or timed.
const std::vector<std::string> kChanged0 = {"icon 137", "tip zandowa(更新情報有り)", "status 0 更新有り"};

// Joins the groups in the order given, so a case can state a pass's calls entry by entry.
std::vector<std::string> Calls(std::initializer_list<std::vector<std::string>> groups) {
    std::vector<std::string> all;
    for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
    return all;
}

// An entry with no path of its own is served at "/" + name, so "a" is at "/a"; entries with the
// same path share one page.
std::string PathOf(const EntrySetup& e) { return e.path.empty() ? "/" + e.name : e.path; }

// A page's answer; none where the connection is closed without one.
std::string Answer(const char* body) {
    // A null body gives no bytes at all, while an empty body gives a full answer with
    // Content-Length: 0, so the two kinds of failure stay distinct.
    if (!body) return "";
    // The length counts the body up to its first nul, so "new" gives Content-Length: 3.
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(std::string(body).size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Makes a server answer its pages last first: page k waits until every page
// has been asked for and page k + 1 has been answered in full.
class CReverseTurns {
public:
    // Turns start at the last page, nPages - 1, and count down to 0.
    explicit CReverseTurns(int nPages) : m_nPages(nPages), m_nNext(nPages - 1) {}

    void Answer(int k, int fd, const std::string& bytes) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Each arrival wakes the waiters, since the last one to arrive may complete the
            // predicate for a page that is already waiting.
            ++m_nArrived;
            m_cv.notify_all();
            // Waits for every page's request and for its own turn. After kPatience it goes on
            // regardless, so a stall shows up as a wrong Order instead of a hung test.
            m_cv.wait_for(lock, kPatience, [&] { return m_nArrived == m_nPages && m_nNext == k; });
            // Counted as its turn is taken: once the bytes are out, the pass
            // may read the order before this thread runs again.
            m_order.push_back(k);
        }
        // Sent outside the lock, so other threads can arrive and Order can be read meanwhile; the
        // next page's turn comes only after this send returns.
        HttpServer::SendAll(fd, bytes);
        std::lock_guard<std::mutex> lock(m_mutex);
        // With 3 pages the turns go 2, 1, 0; after page 0 the value -1 matches no page.
        m_nNext = k - 1;
        m_cv.notify_all();
    }
    // A copy taken under the lock; empty when no handler ran, as in a pass that fetches each page
    // in its own step.
    std::vector<int> Order() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_order;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    const int m_nPages;
    int m_nArrived = 0;
    int m_nNext;
    // Pages in the order their turns were taken.
    std::vector<int> m_order;
};

PassCase ListLongerThanWindow() {
    PassCase c{"a list longer than the window", {}, {1, 0}, {}};
    // More than two windows' worth of entries, so a pass that fetches ahead must run over several
    // windows.
    const int nEntries = 2 * INTERNET_BATCH_WINDOW + 11;
    for (int k = 0; k < nEntries; ++k) {
        const std::string name = "e" + std::to_string(k);
        // The five kinds repeat every five entries: e0 changed, e1 unchanged, e2 unanswered, e3
        // without a baseline, e4 the marker's text, then e5 changed again; passes {1, 0} leave the
        // statuses of the timed second pass.
        switch (k % 5) {
            case 0:  // changed
                c.entries.push_back({name, "old", "new"});
                c.statuses.push_back(kNew);
                break;
            case 1:  // unchanged
                c.entries.push_back({name, "same", "same"});
                c.statuses.push_back(kNone);
                break;
            case 2:  // no answer
                c.entries.push_back({name, "old", nullptr});
                c.statuses.push_back(kError);
                break;
            case 3:  // no baseline yet
                c.entries.push_back({name, nullptr, "first"});
                c.statuses.push_back(kNone);
                break;
            case 4:  // the marker's text
                c.entries.push_back({name, "old", "Error Zandowa"});
                c.statuses.push_back(kError);
                break;
        }
    }
    return c;
}

}  // namespace

std::vector<PassCase> PassCases() {
    // Fields in order are name, entries, passes, statuses, stated and bReverse; a case with no
    // Stated states only the statuses its rows end with.
    std::vector<PassCase> cases = {
        {"empty list", {}, {1}, {}, Stated{{}, {}}},
        {"timed, all unchanged",
         {{"a", "x", "x", kNone}, {"b", "y", "y", kNew}},
         {0},
         {kNone, kNew},
         Stated{{}, {0, 0}}},
        {"manual, all unchanged",
         {{"a", "x", "x", kNew}, {"b", "y", "y", kError}},
         {1},
         {kNone, kNone},
         Stated{Calls({kManualNoNews, {"status 0 未更新"}, kManualNoNews, {"status 1 未更新"}}), {0, 0}}},
        {"manual, changed then unchanged",
         {{"a", "old", "new", kNone}, {"b", "y", "y", kNone}},
         {1},
         {kNew, kNone},
         Stated{Calls({kChanged0, kManualNoNews, {"status 1 未更新"}}), {1, 0}}},
        {"timed, changed then failed fetch",
         {{"a", "old", "new", kNone}, {"b", "y", nullptr, kNone}},
         {0},
         {kNew, kError},
         Stated{Calls({kChanged0, {"status 1 エラー"}}), {1, 0}}},
        {"baseline fetch had failed: the fresh snapshot becomes the baseline",
         {{"a", nullptr, "x", kError}},
         {0},
         {kError},
         Stated{{}, {0}}},
        {"a change is reported once",
         {{"a", "old", "new", kNone}},
         {0, 0, 1},
         {kNone},
         Stated{Calls({kChanged0, kManualNoNews, {"status 0 未更新"}}), {1}}},
        {"bManual 0 is timed", {{"a", "x", "x", kNew}}, {0}, {kNew}, Stated{{}, {0}}},
        {"bManual 1 is manual",
         {{"a", "x", "x", kNew}},
         {1},
         {kNone},
         Stated{Calls({kManualNoNews, {"status 0 未更新"}}), {0}}},
        {"bManual 2 is timed", {{"a", "x", "x", kNew}}, {2}, {kNew}, Stated{{}, {0}}},
        {"bManual -1 is timed", {{"a", "x", "x", kNew}}, {-1}, {kNew}, Stated{{}, {0}}},
        {"unchanged, manual then timed", {{"a", "x", "x"}, {"b", "y", "y"}}, {1, 0}, {kNone, kNone}},
        {"changed", {{"a", "old", "new"}, {"b", "y", "y"}}, {1}, {kNew, kNone}},
        {"failed fetches: no answer, the marker's text, an empty body",
         {{"a", "x", nullptr}, {"b", "x", "Error Zandowa"}, {"c", "x", ""}, {"d", "old", "new"}},
         {0},
         {kError, kError, kError, kNew}},
        {"missing baseline", {{"a", nullptr, "x"}, {"b", nullptr, nullptr}}, {1, 1}, {kNone, kError}},
        {"names that get no snapshot are not fetched",
         {{"pelkin", nullptr, "x", kNone, "/a"}, {"d/e", nullptr, "y", kNone, "/b"}, {"c", "z", "z"}},
         {1},
         {kError, kError, kNone}},
        {"two entries with the same name share their snapshots",
         {{"a", "one", "one", kNone, "/one"}, {"a", nullptr, "two", kNone, "/two"}},
         {1, 0},
         {kNew, kNew}},
        {"two entries with the same URL each ask for it",
         {{"a", "x", "x", kNone, "/p"}, {"b", "old", "x", kNone, "/p"}},
         {1},
         {kNone, kNew}},
        {"responses in reverse order",
         {{"a", "old", "new"}, {"b", "x", "x"}, {"c", nullptr, "y"}, {"d", "x", nullptr}, {"e", "z", "z"}},
         {1},
         {kNew, kNone, kNone, kError, kNone},
         std::nullopt,
         true},
    };
    // The long case is built in code, not listed, and comes last.
    cases.push_back(ListLongerThanWindow());
    return cases;
}

std::multiset<std::string> RequestLog(const HttpServer& server) {
    const std::string port = ":" + std::to_string(server.Port());
    std::multiset<std::string> log;
    // r is a copy, so the server's own log is left as it was.
    for (HttpRequest r : server.Requests()) {
        // Replaces every occurrence: the search restarts at the front each time, and ":PORT" holds
        // no digit, so the loop ends.
        for (size_t at; (at = r.raw.find(port)) != std::string::npos;) r.raw.replace(at, port.size(), ":PORT");
        // A multiset keeps duplicates, such as two entries asking for one URL, and drops the order
        // of the requests, which fetching ahead changes.
        log.insert(r.raw);
    }
    return log;
}

Outcome PassTest::Run(const PassCase& c, BOOL bFetchAhead) {
    // Every file List shows in the folder is removed, so no case sees another's snapshots.
    for (const auto& name : List()) CFile::Remove(name.c_str());
    // Only entries with a baseline get a name.htc file; a null baseline leaves none.
    for (const auto& e : c.entries)
        if (e.baseline) WriteBytes(e.name + ".htc", e.baseline);

    // Each page once, in the order of the entries that first name it.
    std::vector<std::pair<std::string, std::string>> pages;
    for (const auto& e : c.entries) {
        const std::string path = PathOf(e);
        bool bSeen = false;
        // A later entry whose path is already taken adds no page, so its own page text is never
        // served.
        for (const auto& p : pages) bSeen = bSeen || p.first == path;
        if (!bSeen) pages.emplace_back(path, Answer(e.page));
    }
    // The turns outlive the server, whose threads may still be inside them.
    CReverseTurns turns(static_cast<int>(pages.size()));
    HttpServer server;
    for (size_t k = 0; k < pages.size(); ++k) {
        // Copied so the handler keeps bytes of its own.
        const std::string bytes = pages[k].second;
        // Reversal applies only when the pass fetches ahead; in step mode the same case gets plain
        // answers and an empty order.
        if (c.bReverse && bFetchAhead)
            server.SetHandler(pages[k].first, [&turns, k, bytes](int fd, const HttpRequest&) {
                turns.Answer(static_cast<int>(k), fd, bytes);
            });
        else
            server.SetRaw(pages[k].first, bytes);
    }

    CFakeHost host;
    host.m_bFetchAhead = bFetchAhead;
    // Rows take each entry's starting status and the URL of its page, so entries sharing a path
    // share a URL.
    for (const auto& e : c.entries) host.Add(e.name, server.Url(PathOf(e)), e.status);
    // Passes run one after another on the same host and files, so a later pass sees the baselines
    // an earlier one left.
    for (int bManual : c.passes) host.CheckAll(bManual);

    Outcome o;
    o.calls = host.m_calls;
    // Statuses come from the rows and updated flags from the entries, both read after the last
    // pass.
    for (size_t i = 0; i < host.m_rows.size(); ++i) o.statuses.push_back(host.m_rows[i].status);
    for (size_t i = 0; i < c.entries.size(); ++i) o.updated.push_back(host.Entry(static_cast<int>(i))->m_bUpdated);
    for (const auto& name : List()) o.files[name] = ReadBytes(name);
    o.requests = RequestLog(server);
    // Counted per distinct path, so a page shared by two entries can count two requests in one
    // pass.
    for (const auto& p : pages) o.asked[p.first] = server.RequestCount(p.first);
    o.order = turns.Order();
    return o;
}

}  // namespace passcases
