#include "deskboard/HistoryExport.h"

#include <ui/TableModel.h>

namespace deskboard {

bool HistoryExport::toWorkbook(const ui::TableModel&, QWidget*)
{
    return false;
}

void HistoryExport::toCsv(const ui::TableModel&, QWidget*) {}

} // namespace deskboard
