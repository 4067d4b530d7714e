// Tests of copy_text: cut to the field, nothing for a null text.
#include "chart/document/copy_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyText, CutsToFit)
{
    char small[4];
    copy_text(small, sizeof small, "abcdef");
    EXPECT_STREQ(small, "abc");
    copy_text(small, sizeof small, "ab");
    EXPECT_STREQ(small, "ab");
    copy_text(small, sizeof small, nullptr);
    EXPECT_STREQ(small, "");
}

}  // namespace
