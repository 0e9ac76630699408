/*
 * Checks files on the clipboard both ways: what FileClipboard puts is read back and also looked at
 * as raw MIME data, and MIME data built by hand goes to filesIn without touching the clipboard.
 * The clipboard is the application's one shared object, so a QGuiApplication must exist, and the
 * first test empties it when done.
 */
#include "shell/qt/FileClipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <memory>

using shell::FileClipboard;

TEST(FileClipboard, PathsOfAnyBytesSurviveTheRoundTrip)
{
    // A lone E9 or FF byte is not valid UTF-8, and %, # and ? have a meaning in URLs, so each path
    // breaks if it is decoded as text or left unescaped.
    const std::vector<std::string> paths = {"/tmp/caf\xE9 \xFF.txt", "/tmp/plain folder", "/tmp/100%#?"};
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        FileClipboard::put(paths, cut);
        const auto files = FileClipboard::files();
        ASSERT_TRUE(files);
        EXPECT_EQ(files->paths, paths);
        EXPECT_EQ(files->cut, cut);

        // What other file managers read.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->data("text/uri-list").startsWith("file:///tmp/caf%E9%20%FF.txt\r\n"));
        EXPECT_TRUE(data->data("x-special/gnome-copied-files").startsWith(cut ? "cut\nfile:///" : "copy\nfile:///"));
        EXPECT_EQ(data->urls().size(), 3);
    }
    FileClipboard::clear();
    EXPECT_FALSE(FileClipboard::holdsFiles());
}

TEST(FileClipboard, ReadsWhatOtherProgramsPut)
{
    const struct {
        const char *format;
        QByteArray content;
        bool kdeCut;
        std::vector<std::string> paths;
        bool cut;
    } cases[] = {
        {"text/uri-list", "# comment\r\nfile:///a%20b\r\nhttp://example.org/x\r\nfile://localhost/c\r\n", false,
         {"/a b", "/c"}, false},
        {"text/uri-list", "file:///moved", true, {"/moved"}, true},
        {"x-special/gnome-copied-files", "cut\nfile:///x\nfile:///y", false, {"/x", "/y"}, true},
        {"text/uri-list", "https://example.org/only-the-web\r\n", false, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        auto data = std::make_unique<QMimeData>();
        data->setData(c.format, c.content);
        // A plain URI list cannot say whether its files are cut, so that mark travels as a second
        // format; the GNOME format has it in its first line.
        if (c.kdeCut)
            data->setData("application/x-kde-cutselection", "1");
        const auto files = FileClipboard::filesIn(data.get());
        // No paths expected means no result at all, not a result with an empty list.
        if (c.paths.empty()) {
            EXPECT_FALSE(files);
            continue;
        }
        ASSERT_TRUE(files);
        EXPECT_EQ(files->paths, c.paths);
        EXPECT_EQ(files->cut, c.cut);
    }
    QMimeData text;
    text.setText("/just/text");
    EXPECT_FALSE(FileClipboard::filesIn(&text));
}

TEST(FileClipboard, PutTextKeepsTheBytes)
{
    const std::string path = "/tmp/caf\xE9";
    FileClipboard::putText(path);
    // Compares raw bytes, because a QString would replace the invalid E9.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/plain").toStdString(), path);
    EXPECT_FALSE(FileClipboard::holdsFiles());
}
