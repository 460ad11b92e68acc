/*
 * Hands out rows one per call from a list or a grid's model, moving a position that rewind()
 * resets.
 */
#include "ui/report/RowSource.h"

#include "ui/TableModel.h"

namespace ui::report {

bool ListRowSource::next(Row& row)
{
    if (m_next >= m_rows.size())
        return false;
    row = m_rows.at(m_next++);
    return true;
}

TableModelRowSource::TableModelRowSource(const TableModel& model, QStringList fields)
    : m_model(model)
{
    for (const QString& f : fields)
        m_columns << model.columnOf(f);
}

bool TableModelRowSource::next(Row& row)
{
    if (m_next >= m_model.rowCount())
        return false;
    row.clear();
    // A missing field still adds a cell, so later fields keep their places.
    for (int c : m_columns)
        row << (c < 0 ? QString() : m_model.displayText(m_next, c));
    ++m_next;
    return true;
}

} // namespace ui::report
