/*
 * Feeds a ResponseHeaderReader the lines of three answers in a row, a 100, a 302 and a 206, and
 * checks that only the last one's status line and headers remain.
 */
#include <gtest/gtest.h>

#include "platform/engine/web/ResponseHeaderReader.h"

using engine::web::ResponseHeaderReader;

// The header lines of one exchange, as the transport hands them over: interim and redirect
// answers are dropped, repeats joined, old-style continuations appended, junk ignored.
TEST(ResponseHeaderReaderTest, KeepsTheLastAnswersHeadersAsAServerSendsThem) {
    ResponseHeaderReader reader;
    const char* lines[] = {"HTTP/1.1 100 Continue\r\n",
                           "\r\n",
                           "HTTP/1.1 302 Found\r\n",
                           "Location: https://cdn/x\r\n",
                           "\r\n",
                           "HTTP/1.1 206 Partial Content\r\n",
                           "Content-Range:  bytes 0-3/10 \r\n",
                           "set-cookie: a=1\r\n",
                           "Set-Cookie: b=2\r\n",
                           "Set-Cookie:\r\n",
                           "X-Long: first\r\n",
                           "\t second\r\n",
                           "X-Empty:\r\n",
                           " late\r\n",
                           ": no name\r\n",
                           "no colon\r\n",
                           "\r\n"};
    int answers = 0;
    for (const char* l : lines) answers += reader.AddLine(l);
    // The return values of AddLine over all 17 lines add up to one per answer, dropped answers
    // included.
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(reader.statusLine(), "HTTP/1.1 206 Partial Content");
    // The joined cookie keeps the first spelling of its name, and the empty third one adds no
    // trailing comma. A continuation is joined with one space, but " late" follows an empty value
    // and so gets none in front.
    const engine::web::HeaderMap expected = {
        {"Content-Range", "bytes 0-3/10"}, {"set-cookie", "a=1, b=2"}, {"X-Long", "first second"}, {"X-Empty", "late"}};
    EXPECT_EQ(reader.headers(), expected);
    EXPECT_EQ(reader.headers().count("location"), 0u);
    EXPECT_EQ(reader.headers().at("CONTENT-RANGE"), "bytes 0-3/10");
}
