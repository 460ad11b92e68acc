#pragma once

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QWidget>

#include <memory>

class QTimer;

namespace engine {
class ChangeSource;
class Store;
} // namespace engine

namespace deskboard {

// The lobby display ("Deskboard --display"): the board, read-only and
// full-screen, for a screen in the entrance. Large type sized to the screen,
// people who are out on a coloured band, the company name and the time, and
// pages that turn by themselves when not everybody fits. No menus, no editing,
// no questions: a folder that cannot be read shows a quiet banner and is tried
// again. It reads each table through a short read-only snapshot, so it never
// writes to the folder, holds no table open between reads and is never counted
// as a user of the tables.
class DisplayWindow : public QWidget
{
    Q_OBJECT
public:
    struct Person
    {
        QString name;
        QString status;
        QString backAt;
        QString returnDate; // as shown
        QString department;
        bool out = false;
    };

    static constexpr int PageSeconds = 10;
    // The watcher sees every commit; a whole re-read this often is only a
    // safety net, kept rare because it reads the whole table over the network.
    static constexpr int SafetyReadSeconds = 300;

    explicit DisplayWindow(const QDir& folder, QWidget* parent = nullptr);

    const QList<Person>& people() const { return m_people; }
    const QString& companyName() const { return m_company; }
    QString clockText() const { return m_clockText; }
    bool isShowingBanner() const { return m_folderLost; }

    int rowsPerPage() const;
    int pageCount() const;
    int currentPage() const { return m_page; } // 0-based
    QList<Person> pagePeople() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Reads the people, the company name and the title of "In" again. A folder
    // that cannot be read keeps what was shown and raises the banner.
    void reread();
    // Every second: the time shown, and the page turned when due.
    void clockTick();
    // The retry of a lost folder, and now and then a re-read behind the watcher.
    void refreshTick();

    // Sizes in pixels, all taken from the window's height.
    int headerHeight() const { return height() / 9; }
    int footerHeight() const { return height() / 16; }
    int rowHeight() const { return std::max(20, height() / 18); }
    void readFolder();
    void showPage(int page);

    QDir m_folder;
    // The folder's tables, read without being counted as their user.
    std::shared_ptr<engine::Store> m_store;
    // objectName watcher: sees changes to the people and the company name
    // within a fraction of a second.
    engine::ChangeSource* m_watcher = nullptr;
    QTimer* m_clockTimer = nullptr;   // timerClock
    QTimer* m_refreshTimer = nullptr; // timerRefresh
    QList<Person> m_people;
    QString m_company;
    QString m_clockText;
    bool m_folderLost = false;
    QDateTime m_lastRead; // when the shown rows were read
    int m_page = 0;
    QDateTime m_pageShownSince;
};

} // namespace deskboard
