// Watches the files of the open document for changes that other programs
// make: one GIO monitor per folder, however many files of it are watched,
// so that a collection of thousands of files costs a few monitors.
#pragma once

#include <giomm/filemonitor.h>
#include <sigc++/signal.h>

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvex {

class FileWatch {
public:
    FileWatch() = default;
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Watches `paths` (absolute) too. A folder that cannot be monitored is
    // left out.
    void Add(const std::vector<std::string>& paths);
    // Watches nothing.
    void Clear();
    // Files added since the last Clear.
    std::size_t Count() const { return m_count; }

    // Emitted with the file's path each time a watched file is written,
    // replaced, moved or removed, however often it was told before: a
    // change after a dismissed offer or a failed reload is offered again.
    sigc::signal<void(const std::string&)>& signal_changed() { return m_changed; }

private:
    void OnEvent(const Glib::RefPtr<Gio::File>& file, const Glib::RefPtr<Gio::File>& other,
                 Gio::FileMonitorEvent event);

    std::map<std::string, Glib::RefPtr<Gio::FileMonitor>> m_folders;
    std::unordered_set<std::string> m_files;
    std::size_t m_count = 0;
    sigc::signal<void(const std::string&)> m_changed;
};

}  // namespace orvex
