#include "shell/qt/FileClipboard.h"

#include "shell/PercentEncoding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>

namespace shell {
namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCutSelection = QStringLiteral("application/x-kde-cutselection");

// Lines of a clipboard text, without their CR/LF ends and without empty lines.
QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> result;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            result.append(line);
    }
    return result;
}

void appendPath(std::vector<std::string> &paths, const QByteArray &url)
{
    if (auto path = pathFromFileUrl(std::string_view(url.constData(), static_cast<std::size_t>(url.size()))))
        paths.push_back(std::move(*path));
}

} // namespace

QMimeData *FileClipboard::mimeDataFor(const std::vector<std::string> &paths, bool cut)
{
    // Built from the path bytes by our own escaping: QUrl and QString would turn bytes that are
    // not UTF-8 into replacement characters.
    QByteArray uriList;
    QByteArray gnome = cut ? QByteArrayLiteral("cut") : QByteArrayLiteral("copy");
    QByteArray text;
    for (const std::string &path : paths) {
        const QByteArray url = QByteArray::fromStdString(fileUrlFromPath(path));
        uriList += url + "\r\n";
        gnome += '\n' + url;
        if (!text.isEmpty())
            text += '\n';
        text += QByteArray::fromStdString(path);
    }
    auto *data = new QMimeData;
    data->setData(kUriList, uriList);
    data->setData(kGnomeCopiedFiles, gnome);
    if (cut)
        data->setData(kKdeCutSelection, QByteArrayLiteral("1"));
    data->setData(QStringLiteral("text/plain"), text);
    return data;
}

std::optional<ClipboardFiles> FileClipboard::filesIn(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    ClipboardFiles files;
    if (data->hasFormat(kGnomeCopiedFiles)) {
        const QList<QByteArray> gnome = lines(data->data(kGnomeCopiedFiles));
        if (!gnome.isEmpty()) {
            files.cut = gnome.front() == "cut";
            for (qsizetype i = 1; i < gnome.size(); ++i)
                appendPath(files.paths, gnome[i]);
        }
    }
    if (files.paths.empty() && data->hasFormat(kUriList)) {
        for (const QByteArray &line : lines(data->data(kUriList))) {
            if (!line.startsWith('#'))
                appendPath(files.paths, line);
        }
        files.cut = data->data(kKdeCutSelection) == "1";
    }
    if (files.paths.empty())
        return std::nullopt;
    return files;
}

void FileClipboard::put(const std::vector<std::string> &paths, bool cut)
{
    QGuiApplication::clipboard()->setMimeData(mimeDataFor(paths, cut));
}

std::optional<ClipboardFiles> FileClipboard::files()
{
    return filesIn(QGuiApplication::clipboard()->mimeData());
}

bool FileClipboard::holdsFiles()
{
    return files().has_value();
}

void FileClipboard::putText(const std::string &text)
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), QByteArray::fromStdString(text));
    QGuiApplication::clipboard()->setMimeData(data);
}

void FileClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

} // namespace shell
