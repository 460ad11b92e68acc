#pragma once

#include <memory>

namespace wakenote {

class Tdm1;
class TfrmWakenote;

// One run of the reminder, in the order of its start-up: the data module,
// then the window (which looks the user up), then the file tests. Only a user
// who is signed out in a sound folder gets as far as the window being shown.
class Program
{
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs every start-up step; true when the window is to be shown. When it
    // returns false the program has already ended (exitCode()).
    bool startUp();
    // Shows the window and runs the message loop until the program ends.
    int exec();

    int exitCode() const;
    Tdm1* dm1() const { return m_dm.get(); }
    TfrmWakenote* frmWakenote() const { return m_form.get(); }

private:
    bool fileChecksPass();
    void endAtStartUp(int exitCode);

    std::unique_ptr<Tdm1> m_dm;
    std::unique_ptr<TfrmWakenote> m_form;
};

} // namespace wakenote
