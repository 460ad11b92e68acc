#pragma once

#include "ui/report/Report.h"

#include <QList>
#include <QStringList>

namespace ui {
class TableModel;
}

namespace ui::report {

// Hands a report its rows one at a time, so a long report never holds them
// all. A report reads its rows twice (to count its pages, then to lay them
// out), starting each time with rewind().
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual void rewind() = 0;
    // false at the end.
    virtual bool next(Row& row) = 0;
};

class ListRowSource : public RowSource
{
public:
    explicit ListRowSource(QList<Row> rows = {}) : m_rows(std::move(rows)) {}
    void rewind() override { m_next = 0; }
    bool next(Row& row) override;

private:
    QList<Row> m_rows;
    qsizetype m_next = 0;
};

// The rows of a grid's table model as the grid shows them (its order, its
// filter, its display formats), the given fields in order. It never moves the
// cursor under the model.
class TableModelRowSource : public RowSource
{
public:
    TableModelRowSource(const TableModel& model, QStringList fields);
    void rewind() override { m_next = 0; }
    bool next(Row& row) override;

private:
    const TableModel& m_model;
    QList<int> m_columns; // -1: a field the model does not show, given as empty
    int m_next = 0;
};

} // namespace ui::report
