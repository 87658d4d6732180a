// The user's browser, replaced for a test by one that records what it is
// handed: a shell script of the test that appends the count of its
// arguments and each argument, each ended by a NUL, to a file. On Linux it
// is $BROWSER, which xdg-open runs where it finds no desktop environment
// (the variables that would name one are cleared meanwhile); under Wine it
// is winebrowser's list of Unix browsers. Everything goes back as it was
// when the object goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testkit {

class CRecordingBrowser {
public:
    CRecordingBrowser();
    ~CRecordingBrowser();
    CRecordingBrowser(const CRecordingBrowser&) = delete;
    CRecordingBrowser& operator=(const CRecordingBrowser&) = delete;

    // The arguments (UTF-8) of each start so far, in order, once nStarts
    // have come or after a wait long enough for any start that was asked for.
    std::vector<std::vector<std::string>> Starts(size_t nStarts) const;

    // From now on no browser can be started at all.
    void Remove();

private:
    struct Saved;       // the system's settings as they were
    std::string m_dir;  // the Linux path of the folder of the script and its record
    std::unique_ptr<Saved> m_pSaved;
};

// The records that the script appended, complete ones only.
std::vector<std::vector<std::string>> ParseStarts(const std::string& bytes);

}  // namespace testkit
