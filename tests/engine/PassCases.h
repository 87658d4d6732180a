// The check pass's cases, shared by its two tests: CheckPassTest holds each
// case to the outcome it states, ParallelPassTest holds a pass that fetches
// its pages ahead to the outcome of one that fetches each page in its own
// step. A case sets up baseline files, rows and the pages at a server of its
// own, runs its passes on a host without a window and reads back everything
// the passes left.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"

namespace passcases {

inline const std::string kNone = "未更新";
inline const std::string kNew = "更新有り";
inline const std::string kError = "エラー";

// What waiting for another request may cost before a test gives up on it.
constexpr auto kPatience = std::chrono::seconds(10);

struct EntrySetup {
    std::string name;
    const char* baseline;        // nullptr: no baseline file
    const char* page;            // nullptr: the connection is closed without an answer
    std::string status = kNone;  // the row's status before the passes
    std::string path = "";       // where the page is; "" for "/" + name
};

// What a pass leaves for the user to see, stated where every entry has a
// name and a page of its own: then each successful fetch leaves its page as
// the entry's baseline, and each pass asks once for each page.
struct Stated {
    std::vector<std::string> calls;
    std::vector<BOOL> updated;
};

struct PassCase {
    const char* name;
    std::vector<EntrySetup> entries;
    std::vector<int> passes;            // bManual of each pass, in order
    std::vector<std::string> statuses;  // the rows afterwards, either way
    std::optional<Stated> stated = std::nullopt;
    bool bReverse = false;  // pages fetched ahead are answered last first
};

struct Outcome {
    std::vector<std::string> calls;
    std::vector<std::string> statuses;
    std::vector<BOOL> updated;
    std::map<std::string, std::string> files;
    std::multiset<std::string> requests;  // as RequestLog gives them
    std::map<std::string, int> asked;     // requests for each path
    std::vector<int> order;               // of the answers, when they were reversed
};

// Every case, among them one whose list runs over more than two windows of
// pages ahead, with every kind of outcome spread over it.
std::vector<PassCase> PassCases();

// The requests a server received, each as its bytes with the server's port
// taken out, so that two servers' logs compare.
std::multiset<std::string> RequestLog(const testsupport::HttpServer& server);

class PassTest : public testfiles::WorkDirTest {
protected:
    // Runs the case in a folder emptied first.
    Outcome Run(const PassCase& c, BOOL bFetchAhead);
};

}  // namespace passcases
