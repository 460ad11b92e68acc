/*
 * Builds a cream panel of coloured help text from labels, with a Return button below. The
 * constructor does the layout: addHeading() and addLine() each append one row to m_lines, so the
 * order of the calls is the order on screen. Around the Pre Check Out section it notes how many
 * children the panel has, and setPreCheckOutOffered() later uses these two numbers to grey or
 * restore just that section's labels.
 */
#include "selfboard/QuickStartGuide.h"

#include <ui/Fonts.h>
#include <ui/TextColour.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selfboard {

namespace {
const QColor kCream(255, 251, 240);
const QColor kRed(255, 0, 0);
const QColor kPurple(128, 0, 128);
const QColor kBlue(0, 0, 255);

// The label is created as a child of parent, which owns it and lists it in children() at once. The
// index range of the Pre Check Out section relies on this.
QLabel* label(const QString& text, const QColor& colour, QFont font, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Plain text keeps QLabel from guessing at rich text, so the quotes and spacing show as
    // written.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    // The disabled look stays the style's own, so a line about a switched-off
    // entry reads as such.
    ui::setTextColour(l, colour, ui::DisabledText::StyleGrey);
    return l;
}
} // namespace

QuickStartGuide::QuickStartGuide(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlInstructions"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // A child widget does not paint its own background by default; without this the cream set in
    // the palette below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kCream);
    setPalette(p);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 10, 18, 10);
    auto* title =
        label(QStringLiteral("Quick Start Guide"), Qt::black, ui::formFont(20, true), this);
    title->setAlignment(Qt::AlignHCenter);
    outer->addWidget(title);
    // Must exist before the first addHeading() or addLine(), since both append to it.
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(4);
    outer->addLayout(m_lines);

    addHeading(QStringLiteral("Checking  'Out'  Of  The  Office"));
    addLine(QStringLiteral("1.  Click an "), QStringLiteral("Event"),
            QStringLiteral("(lunch, vacation, etc.)  BEFORE  you enter any comments"));
    addLine(QStringLiteral("2.  Click one of the preset "), QStringLiteral("return times"),
            QStringLiteral("or simply type a return time into the blue box"));
    addLine(QStringLiteral("3.  Select a"), QStringLiteral("Return Date"),
            QStringLiteral("if you are not returning today"));

    addHeading(QStringLiteral("Checking  Back 'In'"));
    addLine(
        QStringLiteral("1.  Click the"), QStringLiteral("'In'"),
        QStringLiteral("event (note: the program will ask if you wish to  remove your comment)"));

    addHeading(QStringLiteral("Posting Comments"), QStringLiteral("(optional)"));
    addLine(QStringLiteral("1.  Click the "), QStringLiteral("Create or View"),
            QStringLiteral("button (example: Gone Fishin) to create a new comment"));
    addLine(QStringLiteral("Comments show up next to your name in the summary list."));
    addLine(QStringLiteral("2.  Double click on anyone's comment to see their entire comment."));

    addHeading(QStringLiteral("Viewing Everyone's In-Out Status"));
    addLine(QStringLiteral("1.  Click "), QStringLiteral("Everyone"),
            QStringLiteral("on the menu bar at the top"));
    addLine(QStringLiteral("2.  You can view everyone in a particular"),
            QStringLiteral("department"), QStringLiteral("by clicking twice on any"));
    addLine(QStringLiteral("department in the list."));
    addLine(QStringLiteral("3.  Double click in the \"Department\" column again to"),
            QStringLiteral("Show Everyone"));

    // Index of the section's first label. Rows and spacings do not shift the count: row layouts
    // become children of m_lines, not of the panel, and spacings are no QObjects. Only the outer
    // layout and the labels made so far are counted.
    m_preCheckOutFrom = children().size();
    addHeading(QStringLiteral("Using The Pre Check Out Feature"));
    addLine(QStringLiteral("1.  Click "), QStringLiteral("Pre-Check Out"),
            QStringLiteral("on the menu bar at the top"));
    addLine(QStringLiteral("2.  Click 'New Entry' and follow the simple prompts."));
    addLine(QStringLiteral("3.  Click the 'Save' button when finished."));

    // One past the section's last label. The range holds six labels: the heading, three pieces for
    // step 1, and one each for steps 2 and 3. Text added to the section must stay between the two
    // counts.
    m_preCheckOutTo = children().size();

    // Takes up spare height, so the text stays at the top and the button at the bottom.
    outer->addStretch(1);
    auto* back = new QPushButton(QStringLiteral("Return"), this);
    back->setObjectName(QStringLiteral("Button1"));
    back->setFont(ui::formFont(13, true));
    back->setFixedWidth(120);
    outer->addWidget(back, 0, Qt::AlignHCenter);
    connect(back, &QPushButton::clicked, this, &QuickStartGuide::returnChosen);
}

// Can be called repeatedly with either value. The indices hold only while the children keep their
// creation order: deleting an earlier child, or calling raise() or lower() on one, would move the
// range onto other labels.
void QuickStartGuide::setPreCheckOutOffered(bool offered)
{
    const QObjectList all = children();
    // The second bound guards against a child list that has become shorter, and the cast skips
    // children that are not labels.
    for (qsizetype i = m_preCheckOutFrom; i < m_preCheckOutTo && i < all.size(); ++i)
        if (auto* line = qobject_cast<QLabel*>(all.at(i)))
            line->setEnabled(offered);
}

// An empty aside adds no second label, so a heading is one child of the panel or two.
void QuickStartGuide::addHeading(const QString& text, const QString& aside)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(label(text, kRed, ui::formFont(15, true), this));
    if (!aside.isEmpty()) {
        QFont italic = ui::formFont(13);
        italic.setItalic(true);
        row->addWidget(label(aside, Qt::black, italic, this));
    }
    // Takes the spare width, so the labels keep together at the left.
    row->addStretch(1);
    m_lines->addSpacing(6);
    m_lines->addLayout(row);
}

// Makes one label per non-empty piece, as a QLabel in plain text has a single colour and font.
// before must not be empty, because its first character picks the indent: "1.  Click an " starts
// at 14, "department in the list." at 32.
void QuickStartGuide::addLine(const QString& before, const QString& keyWord, const QString& after)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    // A line that continues a numbered one starts under its text.
    row->addSpacing(before.at(0).isDigit() ? 14 : 32);
    const QFont plain = ui::formFont(13);
    row->addWidget(label(before, kPurple, plain, this));
    if (!keyWord.isEmpty()) {
        QFont underlined = plain;
        underlined.setUnderline(true);
        row->addWidget(label(keyWord, kBlue, underlined, this));
    }
    if (!after.isEmpty())
        row->addWidget(label(after, kPurple, plain, this));
    row->addStretch(1);
    m_lines->addLayout(row);
}

} // namespace selfboard
