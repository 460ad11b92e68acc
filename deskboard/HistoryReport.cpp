#include "deskboard/HistoryReport.h"

#include <ui/TableModel.h>

namespace deskboard {

void HistoryReport::run(const ui::TableModel&, QWidget*) {}

QStringList HistoryReport::fields()
{
    return {};
}

ui::report::Report HistoryReport::report(const QDateTime&)
{
    return {};
}

QString HistoryReport::pageCountNote(int)
{
    return {};
}

} // namespace deskboard
