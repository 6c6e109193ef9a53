#include "render/PictureCache.h"

#include "platform/FileHandle.h"
#include "render/BmpImage.h"

#include <strings.h>

namespace orvex {

namespace {

bool HasBmpName(const std::string& name)
{
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".bmp") == 0;
}

}  // namespace

std::shared_ptr<const LineImage> PictureCache::Find(const std::string& fileName, PictureFault& fault)
{
    auto known = m_answers.find(fileName);
    if (known == m_answers.end()) {
        Answer answer;
        if (!HasBmpName(fileName)) {
            const int file = OpenDocumentNamedFile(fileName);
            answer.fault = file == kInvalidFile ? PictureFault::NotFound : PictureFault::NotBmp;
            if (file != kInvalidFile)
                CloseFile(file);
        } else {
            auto picture = std::make_shared<BmpImage>();
            answer.fault = picture->Load(fileName);
            if (answer.fault == PictureFault::None && picture->PixelBytes() > m_budget - m_used)
                answer.fault = PictureFault::TooLarge;  // dropped at once: the budget stays as it was
            if (answer.fault == PictureFault::None) {
                m_used += picture->PixelBytes();
                answer.picture = std::move(picture);
            }
        }
        known = m_answers.emplace(fileName, std::move(answer)).first;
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
