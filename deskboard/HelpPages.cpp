/*
 * Builds the four help pages as rich text and wraps the one asked for in a printable report.
 * report() sets up a letter sheet, registers the drawings with a text document, has html() write
 * the markup and hands the finished document over as the report's page header. html() picks one
 * builder per page, and the builders put their text together from small helpers that return
 * fragments of markup. Pictures appear in the markup only as "drawing:" names, so they show only
 * in a document that holds those names as resources. No state is kept between calls.
 */
#include "deskboard/HelpPages.h"

#include "deskboard/PageDrawings.h"

#include <core/FixedTexts.h>

#include <QLocale>
#include <QTextDocument>
#include <QUrl>
#include <ui/Fonts.h>

namespace deskboard {

namespace {

// For plain text only, and only once: an ampersand becomes its entity, and a second pass would
// escape the entity itself and show its letters on the page. Text that already holds markup must
// not come through here, or its tags would be printed as words.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Sizes in rich text are pixels of a 96-dpi screen; the layout scales them to
// the surface it is laid out on.
QString dots(qreal points)
{
    // Rounded to whole pixels: 48 points give 64, 64 points give 85 (from 85.33) and 1 point gives
    // 1 (from 1.33).
    return QString::number(qRound(points * 96.0 / 72.0));
}

// The one size is used for both width and height, so a drawing is shown square. The name must be
// one that report() registers under the same "drawing:" prefix; it goes into the markup unescaped.
QString picture(const char* name, qreal points)
{
    return QStringLiteral("<img src=\"drawing:%1\" width=\"%2\" height=\"%2\">")
        .arg(QLatin1String(name), dots(points));
}

// Bold red, as every section heading of the guide.
QString heading(const QString& text)
{
    // The text is inserted as markup, because howTo() passes non-breaking spaces as entities. A
    // caller with plain text that may hold an ampersand or angle bracket has to escape it first.
    return QStringLiteral("<b><span style=\"color:#c00000;\">%1</span></b>").arg(text);
}

// A word of the menu bar as the user sees it: underlined blue.
QString menu(const QString& word)
{
    // Unlike heading(), this escapes its word, so callers pass it plain. The result is markup and
    // is joined to other fragments as it is.
    return QStringLiteral("<u><span style=\"color:#0000ff;\">%1</span></u>").arg(escaped(word));
}

QString rule()
{
    return QStringLiteral("<hr>");
}

// A table of a single cell serves as a frame across the full width. The inner text must be
// finished markup.
QString box(const QString& inner)
{
    // All three values go in with one arg() call, which replaces them in a single pass, so a
    // percent sign followed by a digit in the inner text would not be taken for a placeholder. The
    // border comes out as 1 pixel and the padding as 5.
    return QStringLiteral("<table border=\"%1\" cellpadding=\"%2\" cellspacing=\"0\" "
                          "width=\"100%\"><tr><td>%3</td></tr></table>")
        .arg(dots(1), dots(4), inner);
}

// Uses the default locale's short form, so the same moment reads differently from one desk to
// another. The locale's text is escaped like other plain text before it enters the markup.
QString stamp(const QDateTime& at)
{
    return escaped(QLocale().toString(at, QLocale::ShortFormat));
}

// Each item is markup and goes in unescaped, which lets the steps carry bold file names. The
// numbers come from the position in the list, so adding or moving an item renumbers the rest; an
// empty list gives an empty string.
QString numbered(const QStringList& items)
{
    QString out;
    // The number is filled in before the item. With the item last, no later arg() call searches
    // its text for placeholders.
    for (int i = 0; i < items.size(); ++i)
        out += QStringLiteral("<p><b>%1.</b>&nbsp; %2</p>").arg(i + 1).arg(items.at(i));
    return out;
}

// This page carries no date and no common page header, which is why it takes no moment. Titles
// with an ampersand go through escaped(); the literals given to box() and numbered() are already
// markup and must stay free of bare special characters.
QString troubleShooting()
{
    // Escaped here once, because box() inserts what it is given unchanged.
    const QString site = escaped(core::FixedTexts::supportWebPageShown());
    return QStringLiteral("<p align=\"center\" style=\"font-size:20pt;\"><b>") +
           escaped(QStringLiteral("Fix - Update My Program !")) + QStringLiteral("</b></p>") +
           rule() + QStringLiteral("<p align=\"center\">") + picture("repair", 64) +
           QStringLiteral("</p><p align=\"center\" style=\"font-size:14pt;\"><b>") +
           escaped(QStringLiteral("Please Print & Save")) + QStringLiteral("</b></p>") + rule() +
           box(QStringLiteral("<p align=\"center\" style=\"font-size:14pt;\"><b>Problems Can Be "
                              "Caused By</b></p>")) +
           numbered({
               QStringLiteral("People leave the program running when they leave the office, and "
                              "the network goes down while they are away."),
               QStringLiteral("Windows' automatic updates restart the computer while the program "
                              "is open."),
               QStringLiteral("Users lock their screen and leave with the program running. Please "
                              "close the program first, then lock the screen."),
               QStringLiteral("The computer is shut down without closing the program first."),
               QStringLiteral("Users do not have full network permissions to all of the "
                              "program's files in the shared folder."),
               QStringLiteral("Anti-virus software blocks access to the program or its files."),
           }) +
           box(QStringLiteral("<p align=\"center\"><b>99% of all issues can be resolved by "
                              "visiting ...</b><br>") +
               site + QStringLiteral("</p>")) +
           QStringLiteral("<p align=\"center\"><b>") +
           escaped(QStringLiteral("Please follow the simple steps slowly & carefully !")) +
           QStringLiteral("</b></p>");
}

// Lays out three cells in a row: the drawing, the title with the moment below it, and the page
// number. The outer two take 15% each, which leaves 70% for the title. "Page 1" is fixed text, so
// it holds only while the page fits on one sheet.
QString pageHeader(const QString& title, const QDateTime& at, const char* drawing)
{
    // The title comes in plain and is escaped first; only then are double spaces turned into
    // non-breaking ones, since rich text would draw a run of spaces as one. In the reverse order
    // the ampersands of those entities would be escaped and printed.
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\"><tr><td width=\"15%\">") +
           picture(drawing, 48) +
           QStringLiteral("</td><td align=\"center\"><p style=\"font-size:16pt;\"><b>") +
           escaped(title).replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;")) +
           QStringLiteral("</b></p><p>") + stamp(at) +
           QStringLiteral("</p></td><td width=\"15%\" align=\"right\">Page 1</td></tr></table>") +
           rule();
}

// The steps are in working order: the old folder is deleted last, once the shortcuts and reminders
// have been moved off it. Keep that order when a step is added, as numbered() numbers them by
// position.
QString howTo(const QDateTime& at)
{
    // Plain text until escaped here; it is joined into the second step, which numbered() does not
    // escape.
    const QString site = escaped(core::FixedTexts::supportWebPageShown());
    return pageHeader(QStringLiteral("Whereboard  \"How To\"  Page !"), at, "move") +
           QStringLiteral("<p align=\"center\" style=\"font-size:13pt;\">") +
           heading(QStringLiteral("Change Program Location&nbsp;&nbsp;or&nbsp;&nbsp;Move In/Out "
                                  "Program To New Server")) +
           QStringLiteral("</p>") +
           numbered({
               QStringLiteral("Copy the program folder to its new location, but not the files "
                              "ending in <b>\".net\"</b> or <b>\".mov\"</b>: they are \"live\" "
                              "lock files of the database engine. Delete any that were copied."),
               QStringLiteral("Update the program to the newest version with the maker's update "
                              "file, from ") +
                   site + QStringLiteral("."),
               QStringLiteral("Give everyone a new shortcut pointing to the new location: "
                              "receptionists to <b>\"Deskboard.exe\"</b>, everyone else to "
                              "<b>\"Selfboard.exe\"</b>, or run <b>\"Shortcut.exe\"</b> from the "
                              "shared folder on each workstation."),
               QStringLiteral("Remove the previous reminder from each computer by running "
                              "<b>\"Remove_Reminder.exe\"</b> from the shared folder: it would "
                              "still look for the old folder."),
               QStringLiteral("Optionally enable the new reminder from each computer by running "
                              "<b>\"Install_Reminder.exe\"</b> from the shared folder, keeping "
                              "<b>\"Wakenote.exe\"</b> in the program folder."),
               QStringLiteral("Delete the old program folder and everyone's old shortcut."),
           });
}

// Has its own large title instead of pageHeader(), so no date is shown and no moment is needed.
QString quickStart()
{
    // Title and body are both markup, so the body can mix plain words with menu(). The numbers are
    // given by hand, unlike those of numbered(): a section put in the middle means renumbering
    // those after it. Section 9 is also referred to elsewhere, as the page-count note of
    // HistoryReport sends the reader to "item #9" of this guide for emptying the logs.
    const auto section = [](int n, const QString& title, const QString& body) {
        return QStringLiteral("<p>") + heading(QStringLiteral("%1. %2").arg(n).arg(title)) +
               QStringLiteral("<br>") + body + QStringLiteral("</p>");
    };
    return QStringLiteral("<p align=\"center\" style=\"font-size:18pt;\"><b>") +
           QStringLiteral("Whereboard&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Quick Start Guide !") +
           QStringLiteral("</b></p><p align=\"center\"><i>We recommend watching the maker's "
                          "short online demonstration before you begin.</i></p>") +
           section(1, QStringLiteral("Adding each employee"),
                   QStringLiteral("Choose ") + menu(QStringLiteral("Add")) +
                       QStringLiteral(" and give the name to display, the person's network "
                                      "login name and, if you like, a department or group. "
                                      "For example: \"Mary Smith\" with the log-on name "
                                      "\"msmith\".")) +
           section(2, QStringLiteral("Showing a single department"),
                   QStringLiteral("Click twice on a department in the list to show only its "
                                  "people; double-click the department column again to show "
                                  "everyone.")) +
           section(3, QStringLiteral("Signing a person out"),
                   QStringLiteral("Press the right mouse button on a name, then choose an "
                                  "event, a return date and a return time.")) +
           section(4, QStringLiteral("Customising the event titles"),
                   QStringLiteral("Choose ") + menu(QStringLiteral("Tools")) +
                       QStringLiteral(", ") + menu(QStringLiteral("Sign Out Choices")) +
                       QStringLiteral(". The first event always stays \"In\".")) +
           section(5, QStringLiteral("Your company name in the title bar"),
                   QStringLiteral("The company name you give is shown in the title bar of "
                                  "every board.")) +
           section(6, QStringLiteral("Pre-check-outs"),
                   QStringLiteral("Plan an absence ahead under ") +
                       menu(QStringLiteral("Pre Checkouts")) +
                       QStringLiteral(": the program signs the person out by itself when the "
                                      "time comes. The calendar view shows every planned "
                                      "absence.")) +
           section(7, QStringLiteral("The e-mail feature"),
                   QStringLiteral("Fill in the hidden \"Email Address\" column, then press the "
                                  "right mouse button on a name and choose ") +
                       menu(QStringLiteral("Send Email ...")) + QStringLiteral(".")) +
           section(8, QStringLiteral("Other features"),
                   menu(QStringLiteral("Views")) +
                       QStringLiteral(" chooses who is shown; double-click on notes to read or "
                                      "write them; ") +
                       menu(QStringLiteral("Search")) +
                       QStringLiteral(" or F4: type the first 2 or 3 letters of a name, Enter "
                                      "closes the search box.")) +
           section(9, QStringLiteral("History logs"),
                   QStringLiteral("View, empty (every 3 or 4 months is suggested) and export "
                                  "the history logs to Excel under ") +
                       menu(QStringLiteral("Tools")) + QStringLiteral(", ") +
                       menu(QStringLiteral("History Logs")) + QStringLiteral(".")) +
           section(10, QStringLiteral("The emergency list"),
                   QStringLiteral("Print the \"Quick Report\" from the ") +
                       menu(QStringLiteral("Emergency")) +
                       QStringLiteral(" tab. A report in some localities is required by law."));
}

// The quotation marks in the title are plain text, which pageHeader() escapes. The instructions
// are unnumbered lists, since enabling and removing are alternatives and not steps of one job.
QString reminder(const QDateTime& at)
{
    return pageHeader(QStringLiteral("Enabling / Disabling the Whereboard \"Reminder\""), at,
                      "bell") +
           QStringLiteral("<p align=\"center\" style=\"font-size:13pt;\">") +
           heading(QStringLiteral("Enabling or Disabling the Reminder is Easy !")) +
           QStringLiteral("</p><p><b>To enable the reminder:</b></p><ul>"
                          "<li>Run <b>\"Install_Reminder.exe\"</b> from the shared folder on "
                          "each computer.</li>"
                          "<li>Keep <b>\"Wakenote.exe\"</b> in the program folder.</li></ul>"
                          "<p><b>To remove the reminder:</b></p><ul>"
                          "<li>Run <b>\"Remove_Reminder.exe\"</b> from the shared folder on "
                          "each computer.</li>"
                          "<li>The reminder can be enabled again at any time.</li></ul>");
}

// Names the report as a whole and is plain text, separate from the heading on the sheet. The
// reminder page, for example, is headed with a slash and quotation marks but titled "Enabling -
// Disabling the Reminder". A new page needs a case here as well as in html().
QString titleOf(HelpPages::Page page)
{
    switch (page) {
    case HelpPages::Page::TroubleShooting:
        return QStringLiteral("Fix - Update My Program");
    case HelpPages::Page::HowTo:
        return QStringLiteral("How To Page");
    case HelpPages::Page::QuickStart:
        return QStringLiteral("Quick Start Guide");
    case HelpPages::Page::Reminder:
        return QStringLiteral("Enabling - Disabling the Reminder");
    }
    // Each page has its case above, so this is reached only by a value outside the enumeration,
    // which gets an empty title.
    return {};
}

} // namespace

// Only the how-to and reminder pages use the moment; the other two come out the same whenever they
// are printed. The text refers to its drawings without containing them, so a caller that lays it
// out itself must supply them as report() does.
QString HelpPages::html(Page page, const QDateTime& printedAt)
{
    switch (page) {
    case Page::TroubleShooting:
        return troubleShooting();
    case Page::HowTo:
        return howTo(printedAt);
    case Page::QuickStart:
        return quickStart();
    case Page::Reminder:
        return reminder(printedAt);
    }
    return {};
}

ui::report::Report HelpPages::report(Page page, const QDateTime& printedAt)
{
    ui::report::Report report;
    report.title = titleOf(page);
    // Margins of 54 points are three quarters of an inch. On a letter sheet of 612 by 792 points
    // they leave 504 by 684 for the text.
    report.page = ui::report::PageSetup::letter(QPageLayout::Portrait, QMarginsF(54, 54, 54, 54));
    report.printedAt = printedAt;

    auto document = std::make_shared<QTextDocument>();
    QFont font(ui::FormFontFamily);
    // Applies where the markup gives no size of its own, such as the numbered steps; titles set
    // theirs, from 13 to 20 points.
    font.setPointSizeF(11);
    document->setDefaultFont(font);
    // A text document has a small margin of its own by default. Without this it would be added to
    // the sheet's margins and shift the text inwards.
    document->setDocumentMargin(0);
    using Draw = void (*)(QPainter&, const QRectF&);
    // The names must match those the builders give to picture(): "move" in howTo() is looked up as
    // "drawing:move". A drawing used in a page but not listed here would have no image to show.
    const std::pair<const char*, Draw> drawings[] = {{"repair", &PageDrawings::repair},
                                                     {"move", &PageDrawings::move},
                                                     {"bell", &PageDrawings::bell},
                                                     {"board", &PageDrawings::board}};
    // Registered before the text is set, so that the images are already in the document when the
    // markup referring to them is read and laid out.
    for (const auto& [name, draw] : drawings)
        document->addResource(QTextDocument::ImageResource,
                              QUrl(QStringLiteral("drawing:") + QLatin1String(name)),
                              PageDrawings::image(draw, 256));
    // The same moment goes into the text and into the report's own field, so the two cannot
    // disagree.
    document->setHtml(html(page, printedAt));
    // The page header carries the entire page; the report gets no detail band or group. Ownership
    // of the document passes to the report, and the local pointer is empty afterwards.
    report.pageHeader.document = std::move(document);
    return report;
}

} // namespace deskboard
