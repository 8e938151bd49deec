/*
 * Checks what engine::SharedLibrary reports, once for a library that cannot be loaded and once for
 * one that loads but lacks a function. In both cases Symbol gives null instead of throwing, and
 * Error then carries the library name, the reason and the hint passed to the constructor.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/SharedLibrary.h"

namespace {

TEST(SharedLibrary, AMissingLibraryNamesItselfWhyAndWhatToInstall) {
    engine::SharedLibrary missing("libcorvane-absent.so.7", "install corvane-absent to test this");
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.Symbol("anything"), nullptr);
    // Read after the Symbol call, so the load failure must still be the message and not one about
    // the symbol.
    const std::string error = missing.Error();
    EXPECT_NE(error.find("libcorvane-absent.so.7 could not be loaded ("), std::string::npos) << error;
    EXPECT_NE(error.find("cannot open shared object file"), std::string::npos) << error;  // dlerror's reason
    EXPECT_NE(error.find("): install corvane-absent to test this"), std::string::npos) << error;
}

TEST(SharedLibrary, FindsFunctionsOfALoadedLibraryAndNamesAMissingOne) {
    engine::SharedLibrary libc("libc.so.6", "reinstall the C library");
    ASSERT_TRUE(libc.Loaded()) << libc.Error();
    // Empty before the failed lookup, so the text expected further down can only come from that
    // lookup.
    EXPECT_EQ(libc.Error(), "");
    auto length = reinterpret_cast<size_t (*)(const char*)>(libc.Symbol("strlen"));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("corvane"), 7u);
    EXPECT_EQ(libc.Symbol("corvane_no_such_function"), nullptr);
    EXPECT_EQ(libc.Error(),
              "libc.so.6 has no function corvane_no_such_function: it is older than this host needs; reinstall the C "
              "library");
}

}  // namespace
