// A third yardstick: Qt's own widgets of the same kinds, fonts and sizes as the program's window
// (two panels, a selector with 44 entries, a read-only field, a tree, a four-column list, three
// labels in three fonts and a small picture), with none of the program's code, folders or
// threads. What the program costs beyond this is its own; what this costs beyond a bare window
// is Qt's price for those controls.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace {

QFont pixelFont(const char *family, int pixels)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(860, 446);
    window.setFont(pixelFont("MS Sans Serif", 11));

    QFrame top(&window);
    top.setGeometry(0, 0, 860, 49);
    QComboBox selector(&top);
    selector.setEditable(true);
    selector.setGeometry(0, 4, 225, 21);
    for (int i = 0; i < 44; ++i)
        selector.addItem(QStringLiteral("CSIDL_SHELL_FOLDER_%1").arg(i, 2, 10, QLatin1Char('0')));
    QLineEdit path(QStringLiteral("/home/user/Desktop"), &top);
    path.setReadOnly(true);
    path.setGeometry(224, 4, 553, 21);
    QLabel number(QStringLiteral("$0000 (0)"), &top);
    number.move(0, 28);

    QTreeView tree(&window);
    tree.setHeaderHidden(true);
    tree.setGeometry(1, 50, 350, 343);
    QStandardItemModel folders;
    tree.setModel(&folders);
    QTableView list(&window);
    list.setGeometry(356, 50, 503, 345);
    list.verticalHeader()->hide();
    QStandardItemModel contents(0, 4);
    contents.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                                        QStringLiteral("Date Modified")});
    list.setModel(&contents);

    QFrame footer(&window);
    footer.setGeometry(0, 396, 860, 50);
    QPixmap logo(105, 33);
    logo.fill(Qt::darkBlue);
    QLabel picture(&footer);
    picture.setPixmap(logo);
    picture.setGeometry(0, 0, 105, 33);
    QLabel notice(QStringLiteral("A tool of the maker's own"), &footer);
    notice.setFont(pixelFont("Arial", 11));
    notice.move(0, 32);
    QLabel address(QStringLiteral("www.example.org"), &footer);
    address.setFont(pixelFont("AvantGarde Md BT", 19));
    address.move(120, 8);

    window.show();
    return application.exec();
}
