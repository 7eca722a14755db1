/*
 * Covers the requests that the curl transport turns down by itself: schemes other than HTTP, an
 * unusable CA bundle and header fields that would break the message. Such a request still gets its
 * completion, called inside start with an error text, which is why the tests can read the outcome
 * right after starting.
 */
#include "platform/net/CurlHttpTransport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>

using namespace tarnwick::platform;

namespace {

// Refusals are decided before any connection is made, so these need no server.
std::optional<HttpResponse> startNow(CurlHttpTransport& transport, const std::string& text)
{
    // Stays empty unless the completion runs before start returns. The completion writes to this
    // local by reference, so the helper suits only requests that end within the call.
    std::optional<HttpResponse> outcome;
    transport.start(HttpRequest(*Url::parse(text)), [&](HttpResponse response) { outcome = std::move(response); });
    return outcome;
}

TEST(CurlHttpTransport, NeverFetchesAddressesOtherThanHttp)
{
    CurlHttpTransport transport;
    for (const char* text : { "file:///etc/hostname", "data:text/plain,hello", "qrc:/logo.png" }) {
        const auto started = startNow(transport, text);
        ASSERT_TRUE(started) << text;
        EXPECT_EQ(started->error, "unsupported URL");
    }
}

TEST(CurlHttpTransport, ACaBundleThatHoldsNoCertificateFailsEveryRequest)
{
    QTemporaryDir dir;
    const std::string notPem = dir.filePath("bundle.pem").toStdString();
    std::ofstream(notPem) << "not a certificate";

    // The settings are handed over when a transport is built, so each path gets a transport of its
    // own.
    for (const std::string& path : { notPem, dir.filePath("missing.pem").toStdString() }) {
        CurlHttpTransport::Settings settings;
        settings.caBundle = path;
        CurlHttpTransport transport(settings);
        const auto started = startNow(transport, "https://127.0.0.1:1/");
        ASSERT_TRUE(started);
        // A missing error becomes an empty string, in which the search finds nothing, so the check
        // fails cleanly instead of reading an empty optional.
        EXPECT_NE(started->error.value_or("").find("CA bundle"), std::string::npos) << path;
    }
}

// A line break in a header field would end it and start one the caller never set.
TEST(CurlHttpTransport, AHeaderFieldWithALineBreakFailsTheRequest)
{
    CurlHttpTransport transport;
    // The break is tried in the value and in the name. The third value holds a zero byte, kept by
    // the explicit length (4 + 1 + 4 = 9), and is turned down with the same message.
    const std::pair<std::string, std::string> headers[] = {
        { "Accept", "application/json\r\nX-Injected: 1" },
        { "X-Field\nInjected", "1" },
        { "Accept", std::string("json\0more", 9) },
    };
    for (const auto& [field, value] : headers) {
        std::optional<HttpResponse> outcome;
        HttpRequest request(*Url::parse("http://127.0.0.1:1/"));
        request.headers = { { field, value } };
        transport.start(request, [&](HttpResponse response) { outcome = std::move(response); });
        ASSERT_TRUE(outcome) << field;
        EXPECT_EQ(outcome->error, "A header field of the request holds a line break.") << field;
    }
}

} // namespace
