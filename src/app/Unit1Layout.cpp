// The window's fixed layout: every control with its parent, place, size and settings, then the
// bindings of events to handlers. Sizes are pixels at 96 DPI.
#include "app/Unit1.h"

#include "BuildSettings.h"
#include "app/LogoPicture.h"
#include "framework/TComboBox.h"
#include "framework/TEdit.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "framework/TShellListView.h"
#include "framework/TShellTreeView.h"
#include "framework/TSplitter.h"

namespace {

constexpr int kClientWidth = 860;
constexpr int kClientHeight = 446;
constexpr int kTopBarHeight = 49;
constexpr int kFooterHeight = 50;
// Red is in the lowest byte and blue in the highest: 177 + 201 * 256 + 255 * 65536 = 16763313.
constexpr framework::TColor kFooterColor = 16763313; // RGB (177, 201, 255)

} // namespace

// Creates each parent before its children, since a control's constructor takes the parent. Links,
// bindings and the first reading of folders follow in that order, because each needs the controls
// made before it.
void TForm1::loadLayout()
{
    using namespace framework;

    setName("Form1");
    setCaption("Vireldo");
    setFont({"MS Sans Serif", 11, clWindowText});
    // 49 + 50 = 99 pixels: just the two bars, with nothing left for the panes between them.
    setMinimumContentHeight(kTopBarHeight + kFooterHeight);
    setClientSize(kClientWidth, kClientHeight);

    Panel1 = new TPanel(this);
    Panel1->setName("Panel1");
    Panel1->setBounds(0, 0, kClientWidth, kTopBarHeight);
    Panel1->setAlign(TAlign::alTop);
    Panel1->setTabOrder(0);

    Label1 = new TLabel(Panel1);
    Label1->setName("Label1");
    Label1->setBounds(0, 28, 32, 13);
    Label1->setCaption("Label1");
    // The number itself is what a screen reader must read: the label keeps its text as its name.
    Label1->setAccessibleDescription("Folder number");

    ComboBox1 = new TComboBox(Panel1);
    ComboBox1->setName("ComboBox1");
    ComboBox1->setBounds(0, 4, 225, 21);
    ComboBox1->setSorted(true);
    ComboBox1->setDropDownCount(8);
    ComboBox1->setText("ComboBox1");
    ComboBox1->setTabOrder(0);
    ComboBox1->setAccessibleName("Folder identifier");

    Edit1 = new TEdit(Panel1);
    Edit1->setName("Edit1");
    // This width lasts only until Panel1Resize runs: for a bar 860 pixels wide it sets 860 - 224 -
    // 5 = 631.
    Edit1->setBounds(224, 4, 553, 21);
    Edit1->setReadOnly(true);
    Edit1->setText("Edit1");
    Edit1->setTabOrder(1);
    Edit1->setAccessibleName("Folder path");

    Panel2 = new TPanel(this);
    Panel2->setName("Panel2");
    // The height is what the bars leave: 446 - 49 - 50 = 347. Keep the sum in step when a bar or
    // the window changes.
    Panel2->setBounds(0, kTopBarHeight, kClientWidth, 347);
    Panel2->setCaption("Panel2");
    Panel2->setAlign(TAlign::alClient);
    Panel2->setTabOrder(1);

    Panel3 = new TPanel(Panel2);
    Panel3->setName("Panel3");
    // The places inside Panel2 leave one pixel free at its edges: 347 - 2 = 345 high. Across,
    // Panel3 ends at 1 + 352 = 353, the splitter at 356 and the list at 356 + 503 = 859 of 860.
    Panel3->setBounds(1, 1, 352, 345);
    Panel3->setAlign(TAlign::alLeft);
    // Tab order counts within the parent: the list has 0 here, so it comes before the tree
    // although it stands to the right.
    Panel3->setTabOrder(1);

    ShellTreeView1 = new TShellTreeView(Panel3);
    ShellTreeView1->setName("ShellTreeView1");
    ShellTreeView1->setBounds(1, 1, 350, 343);
    ShellTreeView1->setAlign(TAlign::alClient);
    ShellTreeView1->setIndent(19);
    ShellTreeView1->setTabOrder(0);
    ShellTreeView1->setAccessibleName("Folder tree");

    Splitter1 = new TSplitter(Panel2);
    Splitter1->setName("Splitter1");
    Splitter1->setBounds(353, 1, 3, 345);
    // Dragging the splitter changes the width of Panel3, and the tree inside follows because it
    // fills that panel.
    Splitter1->setResizedControl(Panel3);
    Splitter1->setMinSize(30);
    Splitter1->setAlign(TAlign::alLeft);

    ShellListView1 = new TShellListView(Panel2);
    ShellListView1->setName("ShellListView1");
    ShellListView1->setBounds(356, 1, 503, 345);
    ShellListView1->setAlign(TAlign::alClient);
    ShellListView1->setTabOrder(0);
    ShellListView1->setAccessibleName("Folder contents");

    Panel5 = new TPanel(this);
    Panel5->setName("Panel5");
    // The top edge is 446 - 50 = 396, exactly where Panel2 ends (49 + 347).
    Panel5->setBounds(0, kClientHeight - kFooterHeight, kClientWidth, kFooterHeight);
    Panel5->setColor(kFooterColor);
    Panel5->setAlign(TAlign::alBottom);
    Panel5->setTabOrder(2);

    Image2 = new TImage(Panel5);
    Image2->setName("Image2");
    Image2->setBounds(0, 0, 105, 33);
    Image2->setCursor(TCursor::crHandPoint);
    // With its proportions kept, the 2369 x 780 logo is limited by the height of 33 and comes out
    // about 100 pixels wide, not 105.
    Image2->setProportional(true);
    Image2->setTransparent(true);
    Image2->setPicture(app::logoPicture());
    Image2->setAccessibleName("Maker's logo");
    Image2->setAccessibleDescription("Opens the maker's web site");
    // The logo and the address are links, after the other tab stops, so that the keyboard
    // reaches the web site as the mouse does.
    Image2->setLink(true);
    Image2->setTabOrder(0);

    Label4 = new TLabel(Panel5);
    Label4->setName("Label4");
    Label4->setFont({"Arial", 11, clWindowText});
    Label4->setBounds(0, 32, 247, 14);
    Label4->setCaption(buildsettings::MakerNotice);

    Label5 = new TLabel(Panel5);
    Label5->setName("Label5");
    Label5->setFont({"AvantGarde Md BT", 19, clWindowText});
    Label5->setBounds(120, 8, 202, 22);
    Label5->setCursor(TCursor::crHandPoint);
    Label5->setCaption(buildsettings::WebAddress);
    Label5->setAccessibleDescription("Opens the maker's web site");
    Label5->setLink(true);
    Label5->setTabOrder(1);

    // The panes, linked to each other.
    ShellTreeView1->setShellListView(ShellListView1);
    ShellTreeView1->setAutoRefresh(true);
    ShellListView1->setShellTreeView(ShellTreeView1);
    ShellListView1->setAutoRefresh(true);

    // Bindings; none of them fires while the layout is read.
    OnCreate = [this](TObject *Sender) { FormCreate(Sender); };
    // The text set above came before this binding, so the placeholder "ComboBox1" never reaches
    // the handler. The lambdas hold a bare this, which works because the window owns the controls
    // that keep them.
    ComboBox1->OnChange = [this](TObject *Sender) { ListBox1Click(Sender); };
    Edit1->OnChange = [this](TObject *Sender) { Edit1Change(Sender); };
    // A click runs the same handler as a change, so clicking the read-only box repeats its work
    // even when the text is the same.
    Edit1->OnClick = [this](TObject *Sender) { Edit1Change(Sender); };
    // The handler casts Sender to TPanel and uses Edit1, so bind it only to a panel, and only once
    // Edit1 exists.
    Panel1->OnResize = [this](TObject *Sender) { Panel1Resize(Sender); };
    ShellListView1->OnChange = [this](TObject *Sender, TListItem *Item, TItemChange Change) {
        ShellListView1Change(Sender, Item, Change);
    };
    // The logo and the address share one handler, so both links do the same thing.
    Image2->OnClick = [this](TObject *Sender) { Label3Click(Sender); };
    Label5->OnClick = [this](TObject *Sender) { Label3Click(Sender); };

    // The layout is complete: the panes read the desktop.
    ShellListView1->loaded();
    // Loading comes last, when the panes are linked and OnChange is bound, so that a change
    // reported during the reading can reach ShellListView1Change.
    ShellTreeView1->loaded();
}
