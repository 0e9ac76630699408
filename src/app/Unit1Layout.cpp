// The window's fixed layout: every control with its parent, place, size and settings, then the
// bindings of events to handlers. Sizes are pixels at 96 DPI.
#include "app/Unit1.h"

#include "BuildSettings.h"
#include "framework/TAlign.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/TSplitter.h"

#include <QImage>

using framework::TAlign;
using framework::setAlign;

namespace {

constexpr int kClientWidth = 860;
constexpr int kClientHeight = 446;
constexpr int kTopBarHeight = 49;
constexpr int kFooterHeight = 50;
const QColor kFooterColor(177, 201, 255);

QFont fontOf(const char *family, int pixelHeight)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelHeight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void setWindowColor(QWidget *control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Active, QPalette::Base));
    control->setPalette(palette);
}

} // namespace

void TForm1::loadLayout()
{
    using namespace framework;

    setWindowTitle(QStringLiteral("Vireldo"));
    setFont(fontOf("MS Sans Serif", 11));
    setClientSize(kClientWidth, kClientHeight);
    setMinimumContentHeight(kTopBarHeight + kFooterHeight);
    QWidget *client = clientArea();
    client->resize(kClientWidth, kClientHeight);

    Panel1 = new TPanel(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kClientWidth, kTopBarHeight);
    setAlign(Panel1, TAlign::alTop);

    Label1 = new TLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(0, 28);
    Label1->setCaption(QStringLiteral("Label1"));
    Label1->setAccessibleName(QStringLiteral("Folder number"));

    ComboBox1 = new TComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(0, 4, 225, 21);
    ComboBox1->setSorted(true);
    ComboBox1->setMaxVisibleItems(8);
    ComboBox1->setEditText(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(QStringLiteral("Folder identifier"));

    Edit1 = new TEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(224, 4, 553, 21);
    Edit1->setReadOnly(true);
    setWindowColor(Edit1);
    Edit1->setText8("Edit1");
    Edit1->setAccessibleName(QStringLiteral("Folder path"));

    Panel2 = new TPanel(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, kTopBarHeight, kClientWidth, 347);
    Panel2->setCaption(QStringLiteral("Panel2"));
    setAlign(Panel2, TAlign::alClient);

    Panel3 = new TPanel(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(1, 1, 352, 345);
    setAlign(Panel3, TAlign::alLeft);

    ShellTreeView1 = new TShellTreeView(Panel3);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setGeometry(1, 1, 350, 343);
    setAlign(ShellTreeView1, TAlign::alClient);
    ShellTreeView1->setAccessibleName(QStringLiteral("Folder tree"));

    Splitter1 = new TSplitter(Panel2);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setGeometry(353, 1, 3, 345);
    Splitter1->setResizedControl(Panel3);
    Splitter1->setMinSize(30);
    setAlign(Splitter1, TAlign::alLeft);

    ShellListView1 = new TShellListView(Panel2);
    ShellListView1->setObjectName(QStringLiteral("ShellListView1"));
    ShellListView1->setGeometry(356, 1, 503, 345);
    setAlign(ShellListView1, TAlign::alClient);
    ShellListView1->setAccessibleName(QStringLiteral("Folder contents"));

    Panel5 = new TPanel(client);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setGeometry(0, kClientHeight - kFooterHeight, kClientWidth, kFooterHeight);
    Panel5->setColor(kFooterColor);
    setAlign(Panel5, TAlign::alBottom);

    Image2 = new TImage(Panel5);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, 105, 33);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setProportional(true);
    Image2->setTransparent(true);
    Image2->setPicture(QImage(QStringLiteral(":/logo.bmp")));
    Image2->setAccessibleName(QStringLiteral("Maker's logo: opens the maker's web site"));

    Label4 = new TLabel(Panel5);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(fontOf("Arial", 11));
    Label4->move(0, 32);
    Label4->setCaption(QString::fromUtf8(buildsettings::MakerNotice));

    Label5 = new TLabel(Panel5);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(fontOf("AvantGarde Md BT", 19));
    Label5->move(120, 8);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->setCaption(QString::fromUtf8(buildsettings::WebAddress));
    Label5->setAccessibleName(QStringLiteral("Maker's web address: opens the maker's web site"));

    // Keyboard cycle: selector, path box, list, tree. Panels, labels and the image take no focus.
    for (QWidget *passive : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel2),
                             static_cast<QWidget *>(Panel3), static_cast<QWidget *>(Panel5),
                             static_cast<QWidget *>(Splitter1), static_cast<QWidget *>(Image2),
                             static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label4),
                             static_cast<QWidget *>(Label5)})
        passive->setFocusPolicy(Qt::NoFocus);
    setTabOrder(ComboBox1, Edit1);
    setTabOrder(Edit1, ShellListView1);
    setTabOrder(ShellListView1, ShellTreeView1);

    // The panes, linked to each other.
    ShellTreeView1->setShellListView(ShellListView1);
    ShellTreeView1->setAutoRefresh(true);
    ShellListView1->setShellTreeView(ShellTreeView1);

    // Bindings; none of them fires while the layout is read.
    OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
    ComboBox1->OnChange = [this](TObject *Sender) { ListBox1Click(Sender); };
    Edit1->OnChange = [this](TObject *Sender) { Edit1Change(Sender); };
    Edit1->OnClick = [this](TObject *Sender) { Edit1Change(Sender); };
    Panel1->OnResize = [this](TObject *Sender) { Panel1Resize(Sender); };
    ShellListView1->OnChange = [this](TObject *Sender, TListItem *Item, TItemChange Change) {
        ShellListView1Change(Sender, Item, Change);
    };
    Image2->OnClick = [this](TObject *Sender) { Label3Click(Sender); };
    Label5->OnClick = [this](TObject *Sender) { Label3Click(Sender); };

    // The layout is complete: the panes read the desktop.
    ShellListView1->loaded();
    ShellTreeView1->loaded();
}
