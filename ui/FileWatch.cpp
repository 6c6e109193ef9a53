#include "ui/FileWatch.h"

#include <giomm/file.h>

namespace orvex {

void FileWatch::Add(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        // Counts each path given, so a repeated path counts twice though the set holds it once.
        ++m_count;
        m_files.insert(path);
        // Keeps the trailing slash: /a/b.txt gives /a/. A path without a slash gives an empty
        // folder and gets no monitor.
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        if (folder.empty() || m_folders.count(folder))
            continue;
        Glib::RefPtr<Gio::FileMonitor> monitor;
        try {
            monitor = Gio::File::create_for_path(folder)->monitor_directory(Gio::FILE_MONITOR_WATCH_MOVES);
        } catch (const Glib::Error&) {
        }
        if (monitor)
            monitor->signal_changed().connect(sigc::mem_fun(*this, &FileWatch::OnEvent));
        // Kept even when null, so a folder that cannot be watched is tried once.
        m_folders.emplace(folder, monitor);
    }
}

void FileWatch::Clear()
{
    for (auto& [folder, monitor] : m_folders)
        if (monitor)
            monitor->cancel();
    m_folders.clear();
    m_files.clear();
    m_count = 0;
}

void FileWatch::OnEvent(const Glib::RefPtr<Gio::File>& file, const Glib::RefPtr<Gio::File>& other,
                        Gio::FileMonitorEvent event)
{
    // A write is told by its first change; the hint that it is done, which
    // follows, would tell it again after the bar was dismissed.
    if (event == Gio::FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED || event == Gio::FILE_MONITOR_EVENT_CHANGES_DONE_HINT ||
        event == Gio::FILE_MONITOR_EVENT_PRE_UNMOUNT || event == Gio::FILE_MONITOR_EVENT_UNMOUNTED)
        return;
    for (const Glib::RefPtr<Gio::File>& named : {file, other}) {
        if (!named)
            continue;
        const std::string path = named->get_path();
        if (m_files.count(path)) {
            m_changed.emit(path);
            return;
        }
    }
}

}  // namespace orvex
