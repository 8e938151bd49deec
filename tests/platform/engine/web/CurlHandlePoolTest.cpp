/*
 * Checks that the pool hands out a returned curl handle again with its options wiped, and that it
 * keeps no more idle handles than its limit.
 */
#include <gtest/gtest.h>

#include "platform/engine/web/CurlHandlePool.h"

namespace engine::web {
namespace {

TEST(CurlHandlePoolTest, AHandleGivenBackIsUsedAgainWithNothingOfItsLastTransferLeft) {
    CurlHandlePool pool;
    CURL* first = pool.Take();
    ASSERT_NE(first, nullptr);
    int marker = 0;
    // curl stores this pointer and gives it back on request, so it shows whether old options
    // survive.
    curl_easy_setopt(first, CURLOPT_PRIVATE, &marker);
    curl_easy_setopt(first, CURLOPT_URL, "http://127.0.0.1:1/old");
    pool.Give(first);
    EXPECT_EQ(pool.idleCount(), 1u);

    CURL* again = pool.Take();
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.idleCount(), 0u);
    // Starts out non-null, so a null afterwards must have come from curl.
    void* left = &marker;
    curl_easy_getinfo(again, CURLINFO_PRIVATE, &left);
    EXPECT_EQ(left, nullptr);
    pool.Give(again);
}

TEST(CurlHandlePoolTest, HandlesPastTheKeepAreCleanedUpAndANullIsIgnored) {
    CurlHandlePool pool(1);
    CURL* a = pool.Take();
    CURL* b = pool.Take();
    ASSERT_NE(a, b);
    pool.Give(a);
    pool.Give(b);  // past the keep: cleaned up at once
    pool.Give(nullptr);
    EXPECT_EQ(pool.idleCount(), 1u);
    CURL* kept = pool.Take();
    CURL* fresh = pool.Take();  // none idle: a new one
    EXPECT_EQ(kept, a);
    EXPECT_NE(fresh, nullptr);
    // Not compared with b: that handle was freed, and a new one may get the same address.
    EXPECT_NE(fresh, a);
    pool.Give(kept);
    pool.Give(fresh);
}

}  // namespace
}  // namespace engine::web
