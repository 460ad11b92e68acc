#pragma once

#include "FieldDef.h"

#include <QDir>

namespace engine {

// Reads and writes the small text file that names an index's table and keys:
//   table=InOut
//   fields=AM_PM,EmpName
//   case=insensitive
namespace IndexFile {
IndexDef read(const QDir& folder, const QString& fileName); // throws Missing / Corrupt
void write(const QDir& folder, const IndexDef& index);      // throws Access
QString sqliteIndexName(const IndexDef& index);             // the index inside the table file
} // namespace IndexFile

} // namespace engine
