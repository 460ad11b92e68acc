#pragma once

#include <QDateEdit>

namespace selfboard {

// Reads a date typed in a format with a two-digit year ("M/d/yy"): the year
// lands in 1950-2049, so "49" is 2049 and "50" is 1950. Invalid when the text
// does not fit the format.
QDate readTwoDigitYearDate(const QString& text, const QString& format);

// The drop-down return-date picker. It shows the locale's short date and
// reads a typed two-digit year into 1950-2049. A date that is not set shows
// as blank. It tells when its calendar closes.
class ReturnDatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit ReturnDatePicker(QWidget* parent = nullptr);

    // Shows the date; an invalid date shows blank.
    void showDate(const QDate& date);
    // The date shown; invalid while blank.
    QDate shownDate() const;

signals:
    void closedUp();

protected:
    QDateTime dateTimeFromText(const QString& text) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasTwoDigitYear() const;
};

} // namespace selfboard
