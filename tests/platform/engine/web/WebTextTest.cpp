/*
 * Checks the text helpers that web requests rely on by comparing fixed inputs with exact outputs.
 * No engine or server takes part, and the tests share no state, so each one stands alone.
 */
#include <gtest/gtest.h>

#include "platform/engine/web/WebText.h"

using namespace engine::web;

TEST(WebText, FormUrlEncodeKeepsOrderAndEscapesEverythingButTheSafeSet) {
    EXPECT_EQ(FormUrlEncode({}), "");
    EXPECT_EQ(FormUrlEncode({{"b", "2"}, {"a", "1"}}), "b=2&a=1");
    EXPECT_EQ(FormUrlEncode({{"k", "AZaz09*-._"}}), "k=AZaz09*-._");
    // Separators inside a name or value are escaped, so only the = and & written by the encoder
    // divide the fields.
    EXPECT_EQ(FormUrlEncode({{"a b", "x+y=z&w"}}), "a+b=x%2By%3Dz%26w");
    EXPECT_EQ(FormUrlEncode({{"t", "~/?%\n"}}), "t=%7E%2F%3F%25%0A");
    EXPECT_EQ(FormUrlEncode({{"u", "é中"}}), "u=%C3%A9%E4%B8%AD");
}

TEST(WebText, PercentDecodeLeavesBrokenEscapesAlone) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A % without two hex digits after it passes through unchanged. The + stays too, so this does
    // not undo FormUrlEncode, which writes a space as +.
    for (const Case& c : {Case{"/a%20b", "/a b"}, Case{"%2f%2F", "//"}, Case{"100%", "100%"}, Case{"%4", "%4"},
                          Case{"%zz1", "%zz1"}, Case{"%E4%B8%AD", "中"}, Case{"+", "+"}})
        EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
}

TEST(WebText, TrimSpacesAndTabsKeepsInnerBlanksAndLineEnds) {
    EXPECT_EQ(TrimSpacesAndTabs(" \t bytes=0-1 \t"), "bytes=0-1");
    EXPECT_EQ(TrimSpacesAndTabs("a b"), "a b");
    EXPECT_EQ(TrimSpacesAndTabs(" \t "), "");
    EXPECT_EQ(TrimSpacesAndTabs("v\r\n"), "v\r\n");
}

TEST(WebText, StatusErrorTextAddsTheReasonWhenTheLineHasNone) {
    EXPECT_EQ(StatusErrorText("HTTP/1.1 404 Not Found\r\n", 404), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(StatusErrorText("HTTP/2 404", 404), "HTTP/2 404 Not Found");
    EXPECT_EQ(StatusErrorText("HTTP/1.1 418 I'm a teapot", 418), "HTTP/1.1 418 I'm a teapot");
    EXPECT_EQ(StatusErrorText("", 503), "HTTP/1.1 503 Service Unavailable");
    // 599 has no known reason phrase, so the text ends after the code.
    EXPECT_EQ(StatusErrorText("", 599), "HTTP/1.1 599");
}

TEST(WebText, HeaderMapIgnoresCase) {
    HeaderMap m{{"Content-Type", "text/plain"}};
    EXPECT_EQ(m.count("content-type"), 1u);
    EXPECT_EQ(m.count("CONTENT-TYPE"), 1u);
    EXPECT_EQ(m.count("Content-Typ"), 0u);
}
