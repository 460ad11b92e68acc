#include "RowIdCache.h"

#include <algorithm>

namespace engine {

void RowIdCache::clear()
{
    m_blocks.clear();
    m_count.reset();
}

qint64 RowIdCache::idAt(qint64 position)
{
    if (position < 0 || (m_count && position >= *m_count))
        return -1;
    const qint64 block = position / BlockRows;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        read(block);
        it = m_blocks.find(block);
        if (it == m_blocks.end())
            return -1;
    }
    const qint64 within = position - block * BlockRows;
    return within < static_cast<qint64>(it->second.size()) ? it->second[within] : -1;
}

qint64 RowIdCache::cachedPositionOf(qint64 id) const
{
    for (const auto& [block, ids] : m_blocks) {
        const auto it = std::find(ids.begin(), ids.end(), id);
        if (it != ids.end())
            return block * BlockRows + (it - ids.begin());
    }
    return -1;
}

void RowIdCache::read(qint64 block)
{
    // How far a walk has come in one direction: the blocks just before (or
    // after) this one that are held already.
    int behind = 0;
    while (behind < LargestRead && m_blocks.count(block - behind - 1))
        ++behind;
    int ahead = 0;
    while (ahead < LargestRead && m_blocks.count(block + ahead + 1))
        ++ahead;
    const bool backwards = ahead > behind;
    const int blocks = std::clamp(std::max(behind, ahead), 1, LargestRead);
    qint64 first = backwards ? block - blocks + 1 : block;
    if (first < 0)
        first = 0;
    qint64 last = backwards ? block : block + blocks - 1; // inclusive
    if (m_count) {
        const qint64 lastBlock = (*m_count - 1) / BlockRows;
        last = std::min(last, lastBlock);
    }
    while (m_blocks.count(first) && first < block)
        ++first;
    while (m_blocks.count(last) && last > block)
        --last;

    const qint64 offset = first * BlockRows;
    const int limit = static_cast<int>((last - first + 1) * BlockRows);
    std::vector<qint64> ids;
    // Near the end the rows are read from the end, so a jump to the last row
    // of a million does not step over every row before it.
    // The row a held block ends with, next to the ones read.
    const auto edge = [this](qint64 b, bool last) -> qint64 {
        const auto it = m_blocks.find(b);
        if (it == m_blocks.end() || it->second.empty())
            return -1;
        return last ? it->second.back() : it->second.front();
    };
    if (m_count && offset > *m_count / 2) {
        const qint64 end = std::min<qint64>(*m_count, offset + limit);
        const qint64 fromEnd = *m_count - end;
        ids = m_fetch(fromEnd, static_cast<int>(end - offset), true,
                      end < *m_count ? edge(last + 1, false) : -1);
        std::reverse(ids.begin(), ids.end());
        // Fewer rows than counted (another process deleted some): what was
        // read still ends at the last row, so it is placed from there.
        if (static_cast<qint64>(ids.size()) < end - offset)
            ids.insert(ids.begin(), static_cast<size_t>(end - offset) - ids.size(), -1);
    } else {
        ids = m_fetch(offset, limit, false, first > 0 ? edge(first - 1, true) : -1);
        if (static_cast<int>(ids.size()) < limit && !m_count)
            m_count = offset + static_cast<qint64>(ids.size());
    }
    evictFarFrom(block);
    for (qint64 b = first; b <= last; ++b) {
        const size_t from = static_cast<size_t>((b - first) * BlockRows);
        if (from >= ids.size())
            break;
        const size_t to = std::min(ids.size(), from + BlockRows);
        m_blocks[b] = std::vector<qint64>(ids.begin() + static_cast<std::ptrdiff_t>(from),
                                          ids.begin() + static_cast<std::ptrdiff_t>(to));
    }
}

void RowIdCache::evictFarFrom(qint64 block)
{
    while (static_cast<int>(m_blocks.size()) >= BlocksKept) {
        const auto front = m_blocks.begin();
        const auto back = std::prev(m_blocks.end());
        m_blocks.erase(block - front->first > back->first - block ? front : back);
    }
}

} // namespace engine
