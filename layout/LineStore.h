// The laid-out lines of a page, in order, kept in blocks of a fixed number of
// lines. Appending never moves a line: references stay valid while a long
// page grows, and so do iterators, which are a line's index (an iterator
// taken at end() stands for the next line appended). A line costs no
// allocation of its own, and any line is found in constant time.
#pragma once

#include "layout/LayoutLine.h"

#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

namespace orvex {

class LineStore {
    template <bool Constant>
    class Iterator;

public:
    using value_type = LayoutLine;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    LineStore() = default;
    LineStore(LineStore&& other) noexcept : m_blocks(std::move(other.m_blocks)), m_size(other.m_size)
    {
        other.m_blocks.clear();
        other.m_size = 0;
    }
    LineStore& operator=(LineStore&& other) noexcept
    {
        if (this != &other) {
            m_blocks = std::move(other.m_blocks);
            m_size = other.m_size;
            other.m_blocks.clear();
            other.m_size = 0;
        }
        return *this;
    }

    LayoutLine& emplace_back()
    {
        if (m_blocks.empty() || m_blocks.back().size() == kBlockLines) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(kBlockLines);  // never grows past this: the lines never move
        }
        ++m_size;
        return m_blocks.back().emplace_back();
    }
    void pop_back()
    {
        m_blocks.back().pop_back();
        if (m_blocks.back().empty())
            m_blocks.pop_back();
        --m_size;
    }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }
    // Destroys up to `count` lines from the end; true while lines remain.
    // Lets a long page be freed a part at a time.
    bool DropBack(std::size_t count);

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    LayoutLine& operator[](std::size_t i) { return m_blocks[i / kBlockLines][i % kBlockLines]; }
    const LayoutLine& operator[](std::size_t i) const { return m_blocks[i / kBlockLines][i % kBlockLines]; }
    LayoutLine& front() { return (*this)[0]; }
    const LayoutLine& front() const { return (*this)[0]; }
    LayoutLine& back() { return m_blocks.back().back(); }
    const LayoutLine& back() const { return m_blocks.back().back(); }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

private:
    static constexpr std::size_t kBlockLines = 256;

    template <bool Constant>
    class Iterator {
        using Store = std::conditional_t<Constant, const LineStore, LineStore>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = LayoutLine;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Constant, const LayoutLine*, LayoutLine*>;
        using reference = std::conditional_t<Constant, const LayoutLine&, LayoutLine&>;

        Iterator() = default;
        Iterator(Store* store, std::size_t index) : m_store(store), m_index(index) {}
        // A line's iterator reads it through a const iterator too.
        template <bool Other, typename = std::enable_if_t<Constant && !Other>>
        Iterator(const Iterator<Other>& other) : m_store(other.m_store), m_index(other.m_index)
        {
        }

        reference operator*() const { return (*m_store)[m_index]; }
        pointer operator->() const { return &(*m_store)[m_index]; }
        reference operator[](difference_type n) const { return (*m_store)[m_index + static_cast<std::size_t>(n)]; }
        // The line's place in the page, from 0.
        std::size_t Index() const { return m_index; }

        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator was = *this;
            ++m_index;
            return was;
        }
        Iterator& operator--()
        {
            --m_index;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator was = *this;
            --m_index;
            return was;
        }
        Iterator& operator+=(difference_type n)
        {
            m_index = static_cast<std::size_t>(static_cast<difference_type>(m_index) + n);
            return *this;
        }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_index <=> b.m_index; }

    private:
        friend class Iterator<!Constant>;
        Store* m_store = nullptr;
        std::size_t m_index = 0;
    };

    std::vector<std::vector<LayoutLine>> m_blocks;  // each reserved for kBlockLines
    std::size_t m_size = 0;
};

}  // namespace orvex
