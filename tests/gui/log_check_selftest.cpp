// The log check fails a test that logs a warning, passes one that logs
// none, and fails the run for a critical logged outside the tests.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdio>

TEST(LogCheckSelftest, AWarningFailsItsTest)
{
    g_warning("a warning inside a test");
}

TEST(LogCheckSelftest, AnInformativeMessagePasses)
{
    g_message("a message inside a test");
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    g_critical("a critical before the tests");
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    const bool warningFailed = run.failed_test_count() == 1 && run.GetTestSuite(0)->GetTestInfo(0)->result()->Failed();
    const bool outsideFailed = run.ad_hoc_test_result().Failed();
    if (result != 0 && warningFailed && outsideFailed) {
        std::puts("log check selftest: passed");
        return 0;
    }
    std::printf("log check selftest: the warning %s its test, the critical %s the run\n",
                warningFailed ? "failed" : "did not fail", outsideFailed ? "failed" : "did not fail");
    return 1;
}
