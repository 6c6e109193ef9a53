/*
 * Looks pictures up by folder and name, and loads a file only when no answer is stored yet. Faults
 * are stored like pictures, so a failed name is not tried again until the cache is cleared.
 */
#include "render/PictureCache.h"

#include "platform/FileHandle.h"
#include "render/BmpImage.h"

#include <strings.h>

namespace orvex {

namespace {

bool HasBmpName(const std::string& name)
{
    // The length test comes first, since a shorter name would put the pointer before its start.
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".bmp") == 0;
}

}  // namespace

std::shared_ptr<const LineImage> PictureCache::Find(const std::string& fileName, const std::string& folder,
                                                    PictureFault& fault)
{
    const std::pair<std::string, std::string> key{folder, fileName};
    auto known = m_answers.find(key);
    if (known == m_answers.end()) {
        Answer answer;
        if (!HasBmpName(fileName)) {
            const int file = OpenDocumentNamedFile(folder, fileName);
            answer.fault = file == kInvalidFile ? PictureFault::NotFound : PictureFault::NotBmp;
            if (file != kInvalidFile)
                CloseFile(file);
        } else {
            auto picture = std::make_shared<BmpImage>();
            answer.fault = picture->Load(fileName, folder);
            // m_used never exceeds m_budget, so the unsigned subtraction cannot wrap. With 100
            // allowed and 70 used, a picture of 30 is kept and one of 31 refused.
            if (answer.fault == PictureFault::None && picture->PixelBytes() > m_budget - m_used)
                answer.fault = PictureFault::TooLarge;  // dropped at once: the budget stays as it was
            if (answer.fault == PictureFault::None) {
                m_used += picture->PixelBytes();
                answer.picture = std::move(picture);
            }
        }
        known = m_answers.emplace(key, std::move(answer)).first;
    }
    fault = known->second.fault;
    return known->second.picture;
}

void PictureCache::Clear()
{
    m_answers.clear();
    m_used = 0;
}

}  // namespace orvex
