/*
 * Paints a read-only board of who is in and who is out, and keeps it current without anyone
 * touching it. The watcher and the slow timer both lead to reread(), which has readFolder()
 * replace the people and company name held in memory. The one-second timer renews the time text
 * and turns the pages. paintEvent() draws from those members alone and reads no table, so the last
 * good rows stay on screen while the folder is out of reach. Page numbers are brought back into
 * range by showPage(), since the number of pages changes with both the people and the window's
 * height.
 */
#include "deskboard/DisplayWindow.h"

#include <core/Clock.h>
#include <core/Schema.h>
#include <engine/Store.h>
#include <ui/Fonts.h>

#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

namespace deskboard {

namespace Field = core::Field;

namespace {

// The board's installed colours: out rows on aqua, In rows on silver.
const QColor kOutBand(0, 255, 255);
const QColor kInBand(192, 192, 192);
const QColor kHeader(0, 0, 128);
const QColor kRule(128, 128, 128);

// Column starts and widths as shares of the window's width.
struct DisplayColumn
{
    const char* title;
    double start;
    double width;
};
// Each column starts where the one before it ends: 0.02 + 0.32 = 0.34, then 0.58, 0.71 and 0.85.
// The order must match the values array in paintEvent().
constexpr DisplayColumn kColumns[] = {
    {"Name", 0.02, 0.32},        {"Status", 0.34, 0.24}, {"Back At", 0.58, 0.13},
    {"Return Date", 0.71, 0.14}, {"Dept.", 0.85, 0.14},
};

QString shownDate(const QVariant& stored)
{
    // Text that is not an ISO date, an empty field included, gives an invalid date and so a blank
    // cell.
    const QDate date = QDate::fromString(stored.toString(), Qt::ISODate);
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

// Sizes come from the screen's height; below 8 pixels nothing can be read.
QFont displayFont(int pixels, bool bold)
{
    return ui::formFont(std::max(8, pixels), bold);
}

} // namespace

// m_watcher is made from m_store, so the store must stay declared before it in the class.
DisplayWindow::DisplayWindow(const QDir& folder, QWidget* parent)
    : QWidget(parent), m_folder(folder), m_store(engine::Store::of(folder)),
      m_watcher(m_store->watch({core::TableName::InOut, core::TableName::Choices}, this)),
      m_clockTimer(new QTimer(this)), m_refreshTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmDisplay"));
    setWindowTitle(QStringLiteral("Whereboard"));
    setCursor(Qt::BlankCursor);
    m_watcher->setObjectName(QStringLiteral("watcher"));
    m_clockTimer->setObjectName(QStringLiteral("timerClock"));
    m_clockTimer->setInterval(1000);
    m_refreshTimer->setObjectName(QStringLiteral("timerRefresh"));
    m_refreshTimer->setInterval(15000);
    connect(m_clockTimer, &QTimer::timeout, this, &DisplayWindow::clockTick);
    connect(m_refreshTimer, &QTimer::timeout, this, &DisplayWindow::refreshTick);
    connect(m_watcher, &engine::ChangeSource::changed, this, &DisplayWindow::reread);

    // Must be set before the clock runs: secsTo() from an invalid time gives 0, so a page would
    // never come due.
    m_pageShownSince = core::Clock::now();
    m_watcher->start();
    // Both run once by hand, so rows and time are there before the first timeouts at 15 seconds
    // and 1 second.
    reread();
    clockTick();
    m_clockTimer->start();
    m_refreshTimer->start();
}

void DisplayWindow::reread()
{
    try {
        readFolder();
        m_folderLost = false;
        m_lastRead = core::Clock::now();
    } catch (const std::exception&) {
        // Nobody at a lobby screen can answer a question: the banner says it,
        // the rows last read stay, and the next change or tick tries again.
        m_folderLost = true;
    }
    // The page count may have shrunk with the new rows. The explicit update() is still needed,
    // because showPage() asks for a repaint only when the page number changes.
    showPage(m_page);
    update();
}

void DisplayWindow::refreshTick()
{
    // With a tick every 15 seconds, a lost folder is retried at each tick, while a readable one
    // waits 300 seconds, or 20 ticks. Reads set off by the watcher also renew m_lastRead and so
    // put the safety read off.
    if (m_folderLost || !m_lastRead.isValid() ||
        m_lastRead.secsTo(core::Clock::now()) >= SafetyReadSeconds)
        reread();
}

void DisplayWindow::readFolder()
{
    const QVector<engine::Row> choices =
        m_store->snapshot(core::TableName::Choices, {Field::CompanyName, Field::EventName}, {});
    // Event 1 is the first row in stored order; whoever shows another title is out.
    const QString company = choices.isEmpty() ? QString() : choices.first().at(0).toString();
    // With no choices the title is empty, and anybody with a status then counts as out.
    const QString inTitle = choices.isEmpty() ? QString() : choices.first().at(1).toString();

    const QVector<engine::Row> rows = m_store->snapshot(
        core::TableName::InOut,
        {Field::EmpName, Field::Situation, Field::Back_At, Field::Return_Date, Field::AM_PM},
        {Field::EmpName});
    QList<Person> people;
    people.reserve(rows.size());
    for (const engine::Row& r : rows) {
        // Values are taken by position in the field list asked for above; changing that list means
        // changing these indexes.
        Person p;
        p.name = r.at(0).toString();
        p.status = r.at(1).toString();
        p.out = p.status != inTitle;
        // Somebody who is in gets no return time or date, even if the row still holds them.
        if (p.out) {
            p.backAt = r.at(2).toString();
            p.returnDate = shownDate(r.at(3));
        }
        p.department = r.at(4).toString();
        people << p;
    }
    // Members change only after both snapshots and all rows have been read. An exception earlier
    // leaves the old people and company name together, which reread() relies on.
    m_people = std::move(people);
    m_company = company;
}

int DisplayWindow::rowsPerPage() const
{
    // At a height of 1080 the header takes 120, the footer 67 and the titles 60, leaving 833; with
    // rows of 60 that is 13 people. A tiny window can make the area negative, and the minimum of 1
    // keeps pageCount() from dividing by zero.
    const int area = height() - headerHeight() - footerHeight() - rowHeight(); // less the titles
    return std::max(1, area / rowHeight());
}

int DisplayWindow::pageCount() const
{
    const int perPage = rowsPerPage();
    // Rounds up: 27 people at 13 a page give 39 / 13 = 3 pages. An empty board still has one page.
    return std::max<int>(1, (m_people.size() + perPage - 1) / perPage);
}

QList<DisplayWindow::Person> DisplayWindow::pagePeople() const
{
    // mid() stops at the end of the list, so the last page may be short: page 2 of 27 people
    // starts at 26 and holds one.
    return m_people.mid(m_page * rowsPerPage(), rowsPerPage());
}

void DisplayWindow::showPage(int page)
{
    const int pages = pageCount();
    // Wraps round, so the page after the last is the first, and a page that no longer exists falls
    // back into range.
    const int shown = page % pages;
    if (shown != m_page)
        update();
    m_page = shown;
}

void DisplayWindow::clockTick()
{
    const QDateTime now = core::Clock::now();
    const QLocale locale;
    // Minutes only: a lobby needs no seconds, and the screen is then painted
    // once a minute rather than every second.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    // Turns a pattern such as HH:mm:ss into HH:mm and leaves one without seconds as it is.
    const QString timeFormat = locale.timeFormat(QLocale::ShortFormat).remove(seconds);
    const QString text = locale.toString(now.date(), QStringLiteral("dddd d MMMM yyyy")) +
                         QStringLiteral("   ") + locale.toString(now.time(), timeFormat);
    if (text != m_clockText) {
        m_clockText = text;
        update();
    }
    if (pageCount() > 1 && m_pageShownSince.secsTo(now) >= PageSeconds) {
        m_pageShownSince = now;
        showPage(m_page + 1);
    } else if (pageCount() == 1) {
        // Restarting the time here gives the first page its full ten seconds when the board later
        // grows to a second page.
        m_pageShownSince = now;
        showPage(0);
    }
}

void DisplayWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new height changes how many rows fit, so the current page may no longer exist.
    showPage(m_page);
}

void DisplayWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int header = headerHeight();
    const int footer = footerHeight();
    const int row = rowHeight();

    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, w, header), kHeader);
    p.setPen(Qt::white);
    p.setFont(displayFont(header * 45 / 100, true));
    const int margin = w / 50;
    p.drawText(QRect(margin, 0, w * 6 / 10, header), Qt::AlignLeft | Qt::AlignVCenter,
               m_company.isEmpty() ? QStringLiteral("Whereboard") : m_company);
    p.setFont(displayFont(header * 30 / 100, false));
    p.drawText(QRect(w * 45 / 100, 0, w * 55 / 100 - margin, header),
               Qt::AlignRight | Qt::AlignVCenter, m_clockText);

    // Titles.
    int y = header;
    p.fillRect(QRect(0, y, w, row), QColor(230, 230, 230));
    p.setPen(Qt::black);
    p.setFont(displayFont(row * 45 / 100, true));
    for (const DisplayColumn& c : kColumns)
        p.drawText(QRect(int(c.start * w), y, int(c.width * w), row),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(c.title));
    y += row;

    const QFont rowFont = displayFont(row * 55 / 100, true);
    p.setFont(rowFont);
    for (const Person& person : pagePeople()) {
        p.fillRect(QRect(0, y, w, row), person.out ? kOutBand : kInBand);
        p.setPen(kRule);
        // Drawn on the row's own last pixel line; one pixel lower, the next row's band would paint
        // over it.
        p.drawLine(0, y + row - 1, w, y + row - 1);
        p.setPen(Qt::black);
        const QString values[] = {person.name, person.status, person.backAt, person.returnDate,
                                  person.department};
        // The 5 is the length of both kColumns and values; a new column must be added to all
        // three.
        for (int i = 0; i < 5; ++i) {
            const QRect cell(int(kColumns[i].start * w), y, int(kColumns[i].width * w), row);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(rowFont).elidedText(values[i], Qt::ElideRight, cell.width()));
        }
        y += row;
    }

    const QRect bottom(0, height() - footer, w, footer);
    p.setFont(displayFont(footer * 45 / 100, false));
    // The banner fills the whole footer, so it has to come before the page number, which is drawn
    // on top of it.
    if (m_folderLost) {
        p.fillRect(bottom, QColor(255, 240, 200));
        p.setPen(QColor(96, 64, 0));
        const QString since =
            m_lastRead.isValid()
                ? QStringLiteral(" (shown as of %1)")
                      .arg(QLocale().toString(m_lastRead.time(), QLocale::ShortFormat))
                : QString();
        p.drawText(bottom.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("The board cannot be read just now; trying again") + since);
    }
    if (pageCount() > 1) {
        p.setPen(Qt::darkGray);
        p.drawText(bottom.adjusted(margin, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(pageCount()));
    }
}

} // namespace deskboard
