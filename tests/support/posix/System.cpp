/*
 * Gives the POSIX answers: never Wine, and the GET worded with these four headers in order.
 */
#include "tests/support/System.h"

namespace testsupport {

bool UnderWine() { return false; }

std::string WordedGet(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\nUser-Agent: Zandowa\r\nAccept: */*\r\n\r\n";
}

}  // namespace testsupport
