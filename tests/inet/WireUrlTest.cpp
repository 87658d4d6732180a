// URLs typed in code page 932 and what goes on the wire for them: UTF-8,
// percent-encoded, with IDNA host names, while every ASCII URL goes out as
// it did before; and the requests a server really receives for them, alone
// and side by side.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/inet/Inet.h"
#include "platform/inet/WireUrl.h"
#include "tests/support/HttpServer.h"
#include "tests/support/InetTimeouts.h"

using testsupport::HttpServer;
using testsupport::InetTimeouts;

namespace {

// Test texts are written in UTF-8; the program holds them in code page 932.
std::string Typed(const std::string& utf8) { return cp932::FromUtf8(utf8); }

struct WireCase {
    const char* name;
    std::string typed;  // code page 932
    std::string wire;
};

TEST(WireUrl, Forms) {
    const std::vector<WireCase> cases = {
        // ASCII stays byte for byte, odd as it may be.
        {"plain", "http://example.com/a/b?c=d&e=%2F#frag", "http://example.com/a/b?c=d&e=%2F#frag"},
        {"bad and lowercase escapes", "http://127.0.0.1:8080/%zz%4a%e6%?%", "http://127.0.0.1:8080/%zz%4a%e6%?%"},
        {"characters a browser would escape", "http://h/a\"<>`{}|\\^?'x'", "http://h/a\"<>`{}|\\^?'x'"},
        {"case, user information, port", "HTTP://User:P%40ss@Example.COM:80/Path",
         "HTTP://User:P%40ss@Example.COM:80/Path"},
        {"IPv6 literal", "http://[::1]:8080/x", "http://[::1]:8080/x"},
        {"no scheme", "example.com/x?y", "example.com/x?y"},
        {"control character inside", "http://h/a\tb", "http://h/a\tb"},
        {"spaces, which libcurl refuses", " http://u s@h/a b?c d#e f ", " http://u s@h/a b?c d#e f "},
        {"empty", "", ""},

        // Beyond ASCII: UTF-8, percent-encoded, in upper case.
        {"path", Typed("http://127.0.0.2:8080/日本語.html"), "http://127.0.0.2:8080/%E6%97%A5%E6%9C%AC%E8%AA%9E.html"},
        {"query, half-width katakana, fragment", Typed("http://h/検索?q=値&k=ｶﾅ#節"),
         "http://h/%E6%A4%9C%E7%B4%A2?q=%E5%80%A4&k=%EF%BD%B6%EF%BE%85#%E7%AF%80"},
        // 表 and ソ end in the byte of '\', ページ holds that of '['.
        {"trail bytes in the ASCII range", Typed("http://h/表/ソ?ページ"),
         "http://h/%E8%A1%A8/%E3%82%BD?%E3%83%9A%E3%83%BC%E3%82%B8"},
        {"escapes already there stay", Typed("http://h/%E6%97%A5/本?%zz=%e8"), "http://h/%E6%97%A5/%E6%9C%AC?%zz=%e8"},
        {"ideographic space", Typed("http://h/a　b"), "http://h/a%E3%80%80b"},
        {"ASCII space beside Japanese stays", Typed("http://h/日本 語"), "http://h/%E6%97%A5%E6%9C%AC %E8%AA%9E"},
        {"IPv6 literal, Japanese path", Typed("http://[::1]:8080/日本"), "http://[::1]:8080/%E6%97%A5%E6%9C%AC"},

        // Host names in their IDNA form.
        {"host", Typed("http://日本語.jp/"), "http://xn--wgv71a119e.jp/"},
        {"host with user information, port and path", Typed("http://ユーザ:パス@日本語.jp:8080/ページ"),
         "http://%E3%83%A6%E3%83%BC%E3%82%B6:%E3%83%91%E3%82%B9@xn--wgv71a119e.jp:8080/%E3%83%9A%E3%83%BC%E3%82%B8"},
        // ァ ends in the byte of '@': no user information here.
        {"host with a trail byte '@'", Typed("http://ァ.jp/"), "http://xn--bck.jp/"},
        {"ASCII labels beside Japanese ones", Typed("https://WWW.日本語.JP/"), "https://www.xn--wgv71a119e.jp/"},
        {"half-width katakana host", Typed("http://ﾃｽﾄ.jp/"), "http://xn--zckzah.jp/"},
        {"full-width letters and stops", Typed("http://ｅｘａｍｐｌｅ．ｃｏｍ/日本語。jp"),
         "http://example.com/%E6%97%A5%E6%9C%AC%E8%AA%9E%E3%80%82jp"},
        {"ideographic full stop", Typed("http://日本語。jp:81"), "http://xn--wgv71a119e.jp:81"},
        {"host without a scheme", Typed("日本語.jp/ページ"), "xn--wgv71a119e.jp/%E3%83%9A%E3%83%BC%E3%82%B8"},

        // Bytes that are no character go out as themselves.
        {"single bytes without a character", "http://h/\x80\xA0\xFD\xFF", "http://h/%80%A0%FD%FF"},
        {"lead byte at the end", "http://h/a\x81", "http://h/a%81"},
        {"lead byte before a delimiter", "http://h/\x81/b?\x9F#", "http://h/%81/b?%9F#"},
        {"pair without a mapping, trail byte '@'", "http://\x85\x40x.jp/\x85\x41", "http://%85%40x.jp/%85%41"},
        {"host with a byte that is no character", Typed("http://日本語") + "\x80.jp/",
         "http://%E6%97%A5%E6%9C%AC%E8%AA%9E%80.jp/"},
        {"host mapped to no name, ideographic space", Typed("http://日本　語.jp/"),
         "http://%E6%97%A5%E6%9C%AC%E3%80%80%E8%AA%9E.jp/"},
        {"host IDNA refuses, a label too long", Typed("http://" + std::string(60, 'a') + "日本語.jp/"),
         "http://" + std::string(60, 'a') + "%E6%97%A5%E6%9C%AC%E8%AA%9E.jp/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inet::WireUrl(c.typed), c.wire);
    }
}

struct Page {
    std::string typed;   // UTF-8; PORT stands for the server's port
    std::string target;  // the request line's target the server must see
    std::string host;    // the Host header it must see
};

std::string WithPort(std::string s, int port) {
    const size_t at = s.find("PORT");
    return at == std::string::npos ? s : s.replace(at, 4, std::to_string(port));
}

class WireUrlFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hSession = InternetOpenA("agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        ASSERT_NE(m_hSession, nullptr);
    }
    void TearDown() override { InternetCloseHandle(m_hSession); }

    // Each page's body names its index, so a body read back shows which
    // target the request reached.
    void Serve(const std::vector<Page>& pages) {
        for (size_t i = 0; i < pages.size(); ++i) m_server.SetPage(pages[i].target, "page " + std::to_string(i));
    }
    std::string Body(HINTERNET hRequest) {
        char buf[64] = {};
        DWORD dwRead = 0;
        EXPECT_TRUE(InternetReadFile(hRequest, buf, sizeof buf, &dwRead));
        EXPECT_TRUE(InternetCloseHandle(hRequest));
        return std::string(buf, dwRead);
    }
    // Every page was asked for once, at its target and with its host.
    void ExpectRequests(const std::vector<Page>& pages) {
        std::map<std::string, std::string> hostOf;
        for (const auto& r : m_server.Requests()) hostOf[r.path] = r.Header("Host");
        EXPECT_EQ(hostOf.size(), pages.size());
        for (const auto& p : pages) EXPECT_EQ(hostOf[p.target], WithPort(p.host, m_server.Port())) << p.target;
    }

    InetTimeouts m_timeouts{5000, 5000};
    HttpServer m_server;
    HINTERNET m_hSession = nullptr;
};

// *.localhost is loopback to libcurl itself, so the IDNA host needs no
// resolver and no proxy: the request still reaches the server on 127.0.0.1.
const std::vector<Page> kPages = {
    {"http://127.0.0.1:PORT/日本語.html", "/%E6%97%A5%E6%9C%AC%E8%AA%9E.html", "127.0.0.1:PORT"},
    {"http://127.0.0.1:PORT/表?q=値&k=ｶﾅ#節", "/%E8%A1%A8?q=%E5%80%A4&k=%EF%BD%B6%EF%BE%85", "127.0.0.1:PORT"},
    {"http://127.0.0.1:PORT/%E6%97%A5/本", "/%E6%97%A5/%E6%9C%AC", "127.0.0.1:PORT"},
    {"http://日本語.localhost:PORT/ページ", "/%E3%83%9A%E3%83%BC%E3%82%B8", "xn--wgv71a119e.localhost:PORT"},
    {"http://127.0.0.1:PORT/ascii%zz%4a?x=\"y\"&z=<{}>", "/ascii%zz%4a?x=\"y\"&z=<{}>", "127.0.0.1:PORT"},
};

TEST_F(WireUrlFetchTest, JapaneseUrlsFetchThePageTheyNameAlone) {
    Serve(kPages);
    for (size_t i = 0; i < kPages.size(); ++i) {
        SCOPED_TRACE(kPages[i].typed);
        const std::string url = Typed(WithPort(kPages[i].typed, m_server.Port()));
        HINTERNET hRequest = InternetOpenUrlA(m_hSession, url.c_str(), nullptr, 0, 0, 0);
        ASSERT_NE(hRequest, nullptr);
        EXPECT_EQ(Body(hRequest), "page " + std::to_string(i));
    }
    ExpectRequests(kPages);
}

TEST_F(WireUrlFetchTest, JapaneseUrlsFetchThePageTheyNameSideBySide) {
    Serve(kPages);
    std::vector<std::string> urls;
    for (const auto& p : kPages) urls.push_back(Typed(WithPort(p.typed, m_server.Port())));
    std::vector<LPCSTR> pszUrls;
    for (const auto& u : urls) pszUrls.push_back(u.c_str());
    HINTERNET hBatch = InternetOpenUrlsA(m_hSession, pszUrls.data(), static_cast<DWORD>(urls.size()), 1024);
    ASSERT_NE(hBatch, nullptr);
    for (size_t i = 0; i < kPages.size(); ++i) {
        SCOPED_TRACE(kPages[i].typed);
        HINTERNET hRequest = InternetTakeUrlA(hBatch, static_cast<DWORD>(i));
        ASSERT_NE(hRequest, nullptr);
        EXPECT_EQ(Body(hRequest), "page " + std::to_string(i));
    }
    InternetCloseHandle(hBatch);
    ExpectRequests(kPages);
}

}  // namespace
