// The list's details come from a worker: a paint asks nothing of the disk, even while the disk
// hangs, and the details that come in later leave a name being edited alone.
#include "framework/TForm.h"
#include "framework/TShellListView.h"
#include "framework/qt/ControlWidgets.h"
#include "framework/qt/ShellListModel.h"
#include "shell/Namespace.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// The disk behind the list's details: while shut, every read waits inside it.
struct HungDisk {
    // Guards both shut and reads, which the worker and the test's thread use at the same time.
    std::mutex mutex;
    std::condition_variable changed;
    // Shut from the start, so the first read already waits; open() is the one way out, and nothing
    // shuts the disk again.
    bool shut = true;
    int reads = 0;

    void open()
    {
        {
            // The lock ends with the inner block, before the notification, so a woken reader does
            // not run straight into a mutex that is still held.
            const std::lock_guard lock(mutex);
            shut = false;
        }
        changed.notify_all();
    }
};

// Wraps the real columns and delays them: read() reports its arrival, waits for the disk to open
// and then lets the real columns fill in the details. Opening the folder, done in the constructor,
// is not held up.
class BlockingColumns final : public shell::DetailColumns
{
public:
    BlockingColumns(std::shared_ptr<HungDisk> disk, const shell::ItemIdList &folder, const std::vector<int> &columns)
        : disk_(std::move(disk))
        , real_(shell::openDetailColumns(folder, columns))
    {
    }
    void read(const shell::DetailAsk &ask, shell::EntryDetails &out) override
    {
        {
            std::unique_lock lock(disk_->mutex);
            // Counted before the wait, so a test can see that a read was asked for while it is
            // still stuck.
            ++disk_->reads;
            // Waiting releases the mutex, which lets open() and the test's look at the counter
            // through. Once the disk is open, the condition holds and later reads pass without
            // waiting.
            disk_->changed.wait(lock, [&] { return !disk_->shut; });
        }
        // Done after the lock is released, so the real read doesn't keep others from the mutex.
        real_->read(ask, out);
    }

private:
    std::shared_ptr<HungDisk> disk_;
    std::unique_ptr<shell::DetailColumns> real_;
};

class ShellListDetailsTest : public ::testing::Test
{
protected:
    ShellListDetailsTest()
    {
        tree.write("big.bin", std::string(3000, 'x'));
        tree.write("small.txt", "12");
        form.setClientSize(500, 300);
        list = new framework::TShellListView(&form);
        list->setAlign(framework::TAlign::alClient);
        // The folder's listing may take up to a minute inside setFolder, so the rows are there
        // when it returns and the details alone arrive later.
        list->rows().setReadWait(60000);
        // Set before the folder, so that its very first details already go through the blocking
        // columns. The lambda holds its own share of the disk and not the fixture.
        model()->details().setOpener([disk = disk](const shell::ItemIdList &folder, const std::vector<int> &columns) {
            return std::make_unique<BlockingColumns>(disk, folder, columns);
        });
        form.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(framework::qt::widgetOf(&form)));
        list->setFolder(*shell::Namespace::parsePath(tree.root()));
    }
    // Runs before the members are destroyed, so a worker still stuck in a read, as after a failed
    // assertion, is let go before the form and its list are torn down.
    ~ShellListDetailsTest() override { disk->open(); }

    QTableView *view() const { return framework::qt::listViewOf(list); }
    framework::qt::ShellListModel *model() const { return static_cast<framework::qt::ShellListModel *>(view()->model()); }
    int rowOf(std::string_view name) const
    {
        return list->rows().rowOfKey(framework::listRowKey(shell::ItemKind::FileSystem, name));
    }
    QString sizeOf(std::string_view name) const { return model()->index(rowOf(name), 1).data().toString(); }
    // Formats as the list is expected to, in the same locale: 3000 bytes divided by 1024 is about
    // 2.9 in kilobytes, with one decimal.
    static QString sizeText(qint64 bytes) { return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat); }

    std::shared_ptr<HungDisk> disk = std::make_shared<HungDisk>();
    testsupport::TempTree tree;
    framework::TForm form;
    framework::TShellListView *list = nullptr;
};

} // namespace

TEST_F(ShellListDetailsTest, APaintAsksNothingOfTheDiskAndTheDetailsFillInLater)
{
    // Painting returns with the disk hung: names and types now, sizes and dates empty.
    view()->viewport()->grab();
    QTest::qWait(20); // the asked rows go out
    view()->viewport()->grab();
    EXPECT_EQ(model()->index(rowOf("big.bin"), 0).data().toString(), QStringLiteral("big.bin"));
    EXPECT_FALSE(model()->index(rowOf("big.bin"), 2).data().toString().isEmpty());
    EXPECT_TRUE(sizeOf("big.bin").isEmpty());
    EXPECT_TRUE(model()->index(rowOf("small.txt"), 3).data().toString().isEmpty());
    {
        // The worker may be raising the counter at this very moment, so it is read under the lock.
        const std::lock_guard lock(disk->mutex);
        EXPECT_GE(disk->reads, 1) << "the shown rows were asked for, on the worker";
    }

    disk->open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model()->details().idle(); }, 5000));
    EXPECT_EQ(sizeOf("big.bin"), sizeText(3000));
    EXPECT_EQ(sizeOf("small.txt"), sizeText(2));
    EXPECT_FALSE(model()->index(rowOf("small.txt"), 3).data().toString().isEmpty());
}

TEST_F(ShellListDetailsTest, DetailsThatComeInWhileANameIsEditedLeaveTheEditorAlone)
{
    // Painting asks for the shown rows' details, so their reads are already on the way when the
    // edit begins.
    view()->viewport()->grab();
    view()->setCurrentIndex(model()->index(rowOf("small.txt"), 0));
    QTest::keyClick(view(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(view()->indexWidget(view()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed so far"));

    // Opened only after the text is typed, so the details are certain to come in while the editor
    // is in use.
    disk->open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sizeOf("small.txt").isEmpty(); }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(editor->text(), QStringLiteral("typed so far"));
}
