#pragma once

#include <QDateTime>
#include <QString>

namespace core {

// One row of the history as a listing of it is printed or exported.
struct HistoryLine
{
    QString logon;
    QString department;
    QString status;
    QDateTime timeOut; // invalid when the row has none
    QString comments;
};

} // namespace core
