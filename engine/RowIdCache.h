#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace engine {

// The ordered row ids of a cursor, known in blocks around the places a view
// or a walk has looked at, and the number of rows. A cursor over a million
// rows holds a few blocks, not every id; a block is read by one bounded run
// of the cursor's statement. Walking on in one direction reads more blocks at
// a time, so a walk over every row costs few runs.
class RowIdCache
{
public:
    // Reads `limit` ids in the cursor's order, starting `offset` rows from the
    // first row, or from the last row backwards (then in reverse order).
    // `before` is the id of the row just before the first one wanted, in the
    // direction read, when a block already read ends there (-1 otherwise): a
    // store may read on from that row's key instead of counting `offset`
    // rows from the end.
    using Fetch =
        std::function<std::vector<qint64>(qint64 offset, int limit, bool fromEnd, qint64 before)>;

    static constexpr int BlockRows = 1024;
    static constexpr int LargestRead = 64; // blocks read by one run
    static constexpr int BlocksKept = 256; // blocks held at most

    explicit RowIdCache(Fetch fetch) : m_fetch(std::move(fetch)) {}

    void clear();
    bool hasCount() const { return m_count.has_value(); }
    void setCount(qint64 count) { m_count = count; }
    std::optional<qint64> count() const { return m_count; }

    // The id at a position, reading its block when needed; -1 past the end.
    qint64 idAt(qint64 position);
    // The position of an id among the blocks already read; -1 when not there.
    qint64 cachedPositionOf(qint64 id) const;
    // Blocks read so far (for tests and benchmarks).
    int blocksHeld() const { return static_cast<int>(m_blocks.size()); }

private:
    void read(qint64 block);
    void evictFarFrom(qint64 block);

    Fetch m_fetch;
    std::optional<qint64> m_count;
    std::map<qint64, std::vector<qint64>> m_blocks; // block number -> ids
};

} // namespace engine
