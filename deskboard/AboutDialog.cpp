/*
 * Shows a fixed-size box with the program's name, designer, version, the memory figures handed in
 * by the caller and a link to the support page. The constructor builds the whole window, turning
 * the memory figures into text through two static helpers, and they are not read again while the
 * box is open. The link is a plain label, so its clicks reach the program through an event filter
 * installed during the build.
 */
#include "deskboard/AboutDialog.h"

#include "deskboard/PageDrawings.h"

#include <core/FixedTexts.h>
#include <platform/ShellOpen.h>

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

namespace deskboard {

using core::FixedTexts::SupportWebPage;

// With these window flags the title bar carries a caption but no close button, which leaves the OK
// button and Esc to end the box.
AboutDialog::AboutDialog(const platform::MemoryStatus& memory, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    buildUi(memory);
}

QString AboutDialog::physicalMemoryText(quint64 totalBytes)
{
    // Some locales leave out the group separators by default, so that option is switched off here.
    // The division drops any part of a kilobyte: 1,073,741,824 bytes become 1,048,576 KB.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(totalBytes / 1024) + QStringLiteral(" KB");
}

QString AboutDialog::freeResourcesText(int memoryLoadPercent)
{
    // The load is held to 0 to 100 first, so the result cannot turn negative: 35 gives 65 % Free,
    // 120 gives 0 % Free.
    return QStringLiteral("%1 % Free").arg(100 - qBound(0, memoryLoadPercent, 100));
}

void AboutDialog::buildUi(const platform::MemoryStatus& memory)
{
    setObjectName(QStringLiteral("frmAboutBox"));
    setWindowTitle(QStringLiteral("About 'Whereboard'"));
    setFixedSize(357, 243);

    // The labels are children of the dialog, which deletes them; they sit at fixed coordinates
    // without a layout, hence the fixed window size.
    const auto label = [this](const QString& name, const QString& text, const QRect& geometry) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(geometry);
        return l;
    };

    auto* icon = label(QStringLiteral("ProgramIcon"), {}, QRect(16, 14, 40, 40));
    icon->setPixmap(QPixmap::fromImage(PageDrawings::image(&PageDrawings::board, 40)));
    QFont big = font();
    big.setPointSize(14);
    big.setBold(true);
    label(QStringLiteral("ProductName"), core::FixedTexts::ProductName, QRect(72, 20, 260, 26))
        ->setFont(big);
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(12, 60, 333, 4);

    label(QStringLiteral("Label1"), QStringLiteral("Designer:"), QRect(16, 72, 110, 18));
    label(QStringLiteral("Designer"), core::FixedTexts::Designer, QRect(130, 72, 215, 18));
    label(QStringLiteral("Label2"), QStringLiteral("Available Memory:"), QRect(16, 92, 110, 18));
    m_physicalMemory =
        label(QStringLiteral("PhysMem"), physicalMemoryText(memory.totalPhysicalBytes),
              QRect(130, 92, 215, 18));
    label(QStringLiteral("Label3"), QStringLiteral("Resources:"), QRect(16, 112, 110, 18));
    m_freeResources = label(QStringLiteral("FreeRes"), freeResourcesText(memory.memoryLoadPercent),
                            QRect(130, 112, 215, 18));
    label(QStringLiteral("Label4"), QStringLiteral("Version:"), QRect(16, 132, 110, 18));
    QFont boldFont = font();
    boldFont.setBold(true);
    label(QStringLiteral("Version"), core::FixedTexts::ProductVersion, QRect(130, 132, 215, 18))
        ->setFont(boldFont);

    m_supportLink = label(QStringLiteral("lblWebAddress"), core::FixedTexts::supportWebPageShown(),
                          QRect(16, 158, 325, 18));
    QFont linkFont = font();
    linkFont.setUnderline(true);
    m_supportLink->setFont(linkFont);
    m_supportLink->setStyleSheet(QStringLiteral("color: blue;"));
    // The tool tip is also where the click handler takes the address from, so a change to this
    // text changes the page that opens.
    m_supportLink->setToolTip(SupportWebPage);
    m_supportLink->setCursor(Qt::PointingHandCursor);
    m_supportLink->installEventFilter(this);

    auto* updates = label(QStringLiteral("Label5"), QStringLiteral("Check For Latest Updates !"),
                          QRect(16, 178, 325, 18));
    updates->setFont(boldFont);
    updates->setStyleSheet(QStringLiteral("color: purple;"));

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setGeometry(141, 206, 75, 25);
    m_okButton->setDefault(true);
    // Esc closes the box too, as the OK button is also its cancel button.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A label has no clicked signal, so the release of the left button stands in for one; other
    // events go on to the base class.
    if (watched == m_supportLink && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        platform::shellOpen(platform::webUrl(m_supportLink->toolTip()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace deskboard
