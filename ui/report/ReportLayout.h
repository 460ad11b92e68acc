#pragma once

#include "ui/report/PageModel.h"
#include "ui/report/Report.h"
#include "ui/report/TextMeasure.h"

#include <functional>
#include <stdexcept>

namespace ui::report {

class RowSource;

// The report's bands and fixed parts leave no room for a single row.
class ReportLayoutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Lays a report out over its rows, a page at a time. Rows are read as they
// are needed: the pages are counted in a first pass that keeps nothing, and
// then each page is handed on as soon as it is complete.
//
// A band that does not fit below what the page already holds moves to the
// next page; one taller than a whole page is split between lines of text
// (or, when a single line is taller than the page, cut), so the layout always
// moves on.
class ReportLayout
{
public:
    ReportLayout(const Report& report, RowSource& rows);

    int countPages();
    // Lays every page out and hands it to the sink, in order; a sink that
    // returns false stops the layout there.
    void layOut(const std::function<bool(Page&)>& sink);
    PageModel layOutAll();

private:
    struct Block; // a band made for one context, before it is placed
    Block make(const Band& band, BandKind kind, const BandContext& ctx, qreal width);
    void run(const std::function<bool(Page&)>& sink, int pageCount);

    const Report& m_report;
    RowSource& m_rows;
    TextMeasure m_measure;
    QDateTime m_printedAt;
    int m_pageCount = -1;
    bool m_counting = false;
};

} // namespace ui::report
