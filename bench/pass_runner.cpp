// Runs one manual check pass of the engine and exits, so that the pass can be
// measured from outside (wall time, CPU time, peak memory of the process).
//
//   pass_runner [--rules off|text|digits|both] DIR URLS
//
// URLS holds one URL a line; line K becomes entry "pK", whose snapshot files
// are DIR/pK.dat and DIR/pK.htc. A first run into an empty DIR makes the
// baselines; later runs compare with them. Prints how the rows ended:
// "unchanged U changed C error E". Exits 1 when a row shows an error, so a
// measurement of a broken pass is not taken for a fast one.
//
// --rules sets the comparison rules (engine/CompareRules.h) on the host, where
// the config dialog puts what the user chose: "text" compares the text a
// reader sees, "digits" lets runs of digits count as any other, "both" does
// both; "off", the default, compares byte for byte.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "engine/CompareRules.h"
#include "platform/base/Exception.h"
#include "platform/base/String.h"
#include "res/Texts.h"

int main(int argc, char** argv) {
    CCompareRules rules;
    bool bKnownRules = true;
    if (argc == 5 && std::strcmp(argv[1], "--rules") == 0) {
        const std::string strRules = argv[2];
        rules.bText = strRules == "text" || strRules == "both";
        rules.bDigits = strRules == "digits" || strRules == "both";
        bKnownRules = strRules == "off" || rules.bText || rules.bDigits;
        argv += 2;
        argc -= 2;
    }
    if (argc != 3 || !bKnownRules) {
        std::fprintf(stderr, "usage: pass_runner [--rules off|text|digits|both] DIR URLS\n");
        return 2;
    }
    std::vector<std::string> urls;
    std::ifstream in(argv[2]);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) urls.push_back(line);
    if (!in.eof() || urls.empty()) {
        std::fprintf(stderr, "pass_runner: no URLs in %s\n", argv[2]);
        return 2;
    }
    if (::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "pass_runner: %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }

    CBenchHost host;
    host.m_compareRules = rules;
    for (size_t i = 0; i < urls.size(); ++i) {
        CString strName;
        strName.Format("p%zu", i);
        host.Add(strName, urls[i].c_str(), TXT_NOT_UPDATED);
    }
    try {
        host.CheckAll(1);
    } catch (const CFileException& e) {
        std::fprintf(stderr, "pass_runner: file exception, cause %d, error %d, %s\n", e.m_cause,
                     static_cast<int>(e.m_lOsError), static_cast<LPCTSTR>(e.m_strFileName));
        return 1;
    } catch (const CMemoryException&) {
        std::fprintf(stderr, "pass_runner: out of memory\n");
        return 1;
    }

    int nError = host.CountStatus(TXT_ERROR);
    std::printf("unchanged %d changed %d error %d\n", host.CountStatus(TXT_NOT_UPDATED), host.CountStatus(TXT_UPDATED),
                nError);
    return nError == 0 ? 0 : 1;
}
