// A recording program that stands in for the browser and for the desktop's
// applications: each run appends its argument count and then its arguments,
// one per line, to a log. The XDG variables point at the given folder, where
// the program is the desktop's only application and the default for plain
// text. Make it before GIO first reads the environment.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::test {

class RecordingDesktop {
public:
    // `dir` exists; the program, the log and the desktop's files go in it.
    explicit RecordingDesktop(const std::string& dir) : m_program(dir + "/bin/rec"), m_log(dir + "/log")
    {
        for (const char* sub : {"/bin", "/data", "/data/applications", "/config"})
            mkdir((dir + sub).c_str(), 0755);
        Write(m_program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + m_log + "'\n");
        chmod(m_program.c_str(), 0755);
        if (symlink("/usr/share/mime", (dir + "/data/mime").c_str()) != 0) {}
        // Quoted: the folder may hold a blank.
        Write(dir + "/data/applications/orvex-test-recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + m_program +
                  "\" %f\nMimeType=text/plain;\n");
        Write(dir + "/config/mimeapps.list", "[Default Applications]\ntext/plain=orvex-test-recorder.desktop\n");
        setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (dir + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (dir + "/config").c_str(), 1);
    }

    const std::string& Program() const { return m_program; }
    const std::string& Log() const { return m_log; }
    void ClearLog() const { std::remove(m_log.c_str()); }

    // The recorded runs, each the list of its arguments. Waits up to 5 s for
    // the first, then 300 ms more so that a second would show too; `wait`
    // passes the given milliseconds (sleeping, or turning a main loop).
    std::vector<std::vector<std::string>> Runs(const std::function<void(int)>& wait) const
    {
        struct stat st;
        // Written to, not only made: the shell makes the log before printf.
        for (int i = 0; i < 100 && (stat(m_log.c_str(), &st) != 0 || st.st_size == 0); ++i)
            wait(50);
        wait(300);
        std::ifstream in(m_log);
        std::vector<std::vector<std::string>> runs;
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> args;
            for (int n = std::atoi(line.c_str()); n > 0 && std::getline(in, line); --n)
                args.push_back(line);
            runs.push_back(args);
        }
        return runs;
    }

private:
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    std::string m_program;
    std::string m_log;
};

}  // namespace orvex::test
