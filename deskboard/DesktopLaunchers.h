#pragma once

namespace deskboard {

// Puts Deskboard and Selfboard, started in this data folder (the current
// directory), into the desktop's menu of programs, and tells the receptionist
// where the entries were written.
void makeDesktopLaunchers();

} // namespace deskboard
