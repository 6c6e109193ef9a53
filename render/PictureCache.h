// The pictures of one document: each file decoded once, on first use, and
// shared by every line that names it; together they stay within a budget of
// decoded pixels, past which a picture is refused as too large instead of
// memory growing without bound. Used from one thread (the one laying out).
#pragma once

#include "layout/PictureSource.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace orvex {

class PictureCache : public PictureSource {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{512} << 20;  // bytes of decoded pixels

    explicit PictureCache(std::size_t budget = kDefaultBudget) : m_budget(budget) {}

    // Names ending in ".bmp" (any case) are decoded; any other name is
    // NotBmp when the file is there and NotFound when it is not. The answer
    // for a name, picture or fault, is kept until Clear.
    using PictureSource::Find;
    std::shared_ptr<const LineImage> Find(const std::string& fileName, const std::string& folder,
                                          PictureFault& fault) override;
    // Forgets every picture (lines that hold one keep it alive) and frees
    // the budget: for the next document.
    void Clear();

    std::size_t UsedBytes() const { return m_used; }

private:
    struct Answer {
        std::shared_ptr<const LineImage> picture;
        PictureFault fault = PictureFault::None;
    };

    std::size_t m_budget;
    std::size_t m_used = 0;
    std::map<std::pair<std::string, std::string>, Answer> m_answers;  // by folder and name
};

}  // namespace orvex
