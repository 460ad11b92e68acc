#include "deskboard/ScreenColors.h"

#include <platform/SettingsFiles.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cmath>
#include <filesystem>

namespace deskboard {

namespace {

const QString fileName = QStringLiteral("ScreenOptions.ini");
const QString highlightKey = QStringLiteral("Colors/HighlightBrushColor");
const QString backgroundKey = QStringLiteral("Colors/HighlightBackGroundColor");
const QString fontKey = QStringLiteral("Colors/HighlightFontColor");

constexpr qint64 largestColor = 0xFFFFFF;

QColor readColor(const QSettings& settings, const QString& key, const QColor& fallback)
{
    // Read as text: a value of the settings cache may come back as a number
    // or as the text of the file, and both must give the same colour.
    const QColor color = ScreenColors::fromStored(settings.value(key).toString());
    return color.isValid() ? color : fallback;
}

double channelLuminance(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * channelLuminance(rgb.red()) + 0.7152 * channelLuminance(rgb.green()) +
           0.0722 * channelLuminance(rgb.blue());
}

} // namespace

qint64 ScreenColors::toStored(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return qint64(rgb.blue()) * 65536 + qint64(rgb.green()) * 256 + rgb.red();
}

QColor ScreenColors::fromStored(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > largestColor)
        return {};
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ScreenColors ScreenColors::read(const ScreenColors& fallback, bool* ok)
{
    // A fresh settings object each time: the file may have been written since.
    auto settings = platform::openSettingsFile(fileName);
    const bool readable = settings->status() == QSettings::NoError;
    if (ok)
        *ok = readable;
    if (!readable)
        return fallback;
    return {readColor(*settings, highlightKey, fallback.highlight),
            readColor(*settings, backgroundKey, fallback.background),
            readColor(*settings, fontKey, fallback.font)};
}

bool ScreenColors::save() const
{
    try {
        // The keys are written into a copy that then replaces the file. A
        // write that fails leaves its unsaved values behind in the settings
        // cache of this program; kept on the copy's name, they can never be
        // read back as the board's colours.
        const QString path = platform::settingsFilePath(fileName);
        const QString copy = platform::settingsFilePath(fileName + QStringLiteral(".saving"));
        QFile::remove(copy);
        if (QFileInfo::exists(path) && !QFile::copy(path, copy))
            return false;
        {
            QSettings settings(copy, QSettings::IniFormat);
            settings.setValue(highlightKey, toStored(highlight));
            settings.setValue(backgroundKey, toStored(background));
            settings.setValue(fontKey, toStored(font));
            settings.sync();
            if (settings.status() != QSettings::NoError) {
                QFile::remove(copy);
                return false;
            }
        }
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(copy.toStdWString()),
                                std::filesystem::path(path.toStdWString()), error);
        if (error) {
            QFile::remove(copy);
            return false;
        }
        // What was written must be what the file now says.
        bool readable = false;
        const ScreenColors stored = read(ScreenColors{QColor(), QColor(), QColor()}, &readable);
        return readable && stored.sameAs(*this);
    } catch (const std::exception&) {
        return false;
    }
}

bool ScreenColors::sameAs(const ScreenColors& other) const
{
    const auto same = [](const QColor& a, const QColor& b) {
        return a.isValid() && b.isValid() && toStored(a) == toStored(b);
    };
    return same(highlight, other.highlight) && same(background, other.background) &&
           same(font, other.font);
}

double ScreenColors::contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace deskboard
