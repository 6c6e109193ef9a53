/*
 * Keeps the first errno across buffered writes and reports it once, at the final flush.
 */
#include "app/HeadlessOutput.h"

#include <cerrno>
#include <cstring>
#include <glib/gi18n.h>

namespace orvex {

void HeadlessOutput::Write(const std::string& bytes)
{
    // After a failure later writes are skipped; EIO stands in for a zero errno, since 0 means no
    // error.
    if (m_error == 0 && std::fwrite(bytes.data(), 1, bytes.size(), m_out) != bytes.size())
        m_error = errno ? errno : EIO;
}

bool HeadlessOutput::Finish(std::FILE* errors)
{
    if (m_error == 0 && (std::fflush(m_out) != 0 || std::ferror(m_out)))
        m_error = errno ? errno : EIO;
    if (m_error == 0)
        return true;
    std::fprintf(errors, _("orvex: cannot write the output: %s\n"), std::strerror(m_error));
    return false;
}

}  // namespace orvex
