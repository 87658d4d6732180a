/*
 * Lowers the soft file size limit and ignores SIGXFSZ while the object lives, so a write past the
 * limit fails with EFBIG instead of ending the process; the destructor restores both saved
 * settings.
 */
#include <signal.h>
#include <sys/resource.h>

#include "tests/file/WorkDir.h"

namespace testfiles {

struct FileSizeLimit::Saved {
    rlimit limit{};
    struct sigaction action {};
};

FileSizeLimit::FileSizeLimit(unsigned long long nBytes) : m_saved(new Saved) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &m_saved->action);
    ::getrlimit(RLIMIT_FSIZE, &m_saved->limit);
    rlimit limit = m_saved->limit;
    // Only the soft limit moves and the hard one stays, so the destructor may raise it back.
    limit.rlim_cur = static_cast<rlim_t>(nBytes);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved->limit);
    ::sigaction(SIGXFSZ, &m_saved->action, nullptr);
}

}  // namespace testfiles
