#pragma once

#include <platform/MemoryStatus.h>

#include <QDialog>

class QLabel;
class QPushButton;

namespace deskboard {

// The About box (TfrmAboutBox): the product, its designer, the computer's
// memory, the version and the support page.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    // The memory status is read once, by the caller, when the box is made.
    explicit AboutDialog(const platform::MemoryStatus& memory, QWidget* parent = nullptr);

    // "1,048,576 KB": the total physical memory in kilobytes.
    static QString physicalMemoryText(quint64 totalBytes);
    // "N % Free": the memory call tells how much is in use, so the free
    // share is what is left of 100.
    static QString freeResourcesText(int memoryLoadPercent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi(const platform::MemoryStatus& memory);

    QLabel* m_physicalMemory = nullptr; // objectName PhysMem
    QLabel* m_freeResources = nullptr;  // FreeRes
    QLabel* m_supportLink = nullptr;    // lblWebAddress: opens the support page
    QPushButton* m_okButton = nullptr;  // OKButton
};

} // namespace deskboard
