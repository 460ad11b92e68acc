/*
 * Keeps the title in a function-local static optional, so an empty title that was set still
 * differs from none.
 */
#include "ui/ApplicationTitle.h"

#include <QCoreApplication>

#include <optional>

namespace ui {

namespace {
std::optional<QString>& stored()
{
    static std::optional<QString> title;
    return title;
}
} // namespace

void ApplicationTitle::set(const QString& title)
{
    stored() = title;
}

QString ApplicationTitle::get()
{
    return stored().value_or(QCoreApplication::applicationName());
}

} // namespace ui
