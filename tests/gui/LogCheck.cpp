// Built into every window test program: a warning or a critical that GLib,
// GTK or the program logs fails the test during which it came, and one that
// came outside any test (start-up, set-up of the program) fails the run.
// The message still goes to standard error as usual.
#include <glib.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex s_mutex;
std::vector<std::string> s_outsideTests;  // guarded by s_mutex

std::string Field(const GLogField* fields, gsize count, const char* key)
{
    for (gsize i = 0; i < count; ++i) {
        if (g_strcmp0(fields[i].key, key) != 0 || !fields[i].value)
            continue;
        const char* value = static_cast<const char*>(fields[i].value);
        return fields[i].length < 0 ? std::string(value)
                                    : std::string(value, static_cast<std::size_t>(fields[i].length));
    }
    return {};
}

GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        const std::string domain = Field(fields, count, "GLIB_DOMAIN");
        const std::string message = Field(fields, count, "MESSAGE");
        const std::string line = domain.empty() ? message : domain + ": " + message;
        if (::testing::UnitTest::GetInstance()->current_test_info()) {
            ADD_FAILURE() << "logged: " << line;
        } else {
            std::lock_guard lock(s_mutex);
            s_outsideTests.push_back(line);
        }
    }
    return g_log_writer_default(level, fields, count, data);
}

// Fails the run, at its end, for what was logged outside the tests.
class OutsideTests : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::lock_guard lock(s_mutex);
        for (const std::string& line : s_outsideTests)
            ADD_FAILURE() << "logged outside a test: " << line;
        s_outsideTests.clear();
    }
};

const bool s_installed = [] {
    g_log_set_writer_func(Write, nullptr, nullptr);
    ::testing::AddGlobalTestEnvironment(new OutsideTests);
    return true;
}();

}  // namespace
