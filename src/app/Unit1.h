// The main window: its controls, the handlers its layout binds, and the last resolution.
// The handlers are defined in the folders of the subsystems they belong to.
#pragma once

#include "framework/TForm.h"
#include "framework/TListItem.h"
#include "shell/IdListPtr.h"
#include "shell/ShellApi.h"

#include <cstdint>
#include <string>

namespace framework {
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TPanel;
class TShellListView;
class TShellTreeView;
class TSplitter;
} // namespace framework

class TForm1 : public framework::TForm
{
public:
    using TObject = framework::TObject;

    // Builds the window from its layout, hidden; OnCreate runs through doCreate().
    TForm1();

    // The controls of the layout, by their layout names. The window owns them.
    framework::TPanel *Panel1 = nullptr;
    framework::TComboBox *ComboBox1 = nullptr;
    framework::TEdit *Edit1 = nullptr;
    framework::TPanel *Panel2 = nullptr;
    framework::TShellListView *ShellListView1 = nullptr;
    framework::TLabel *Label1 = nullptr;
    framework::TSplitter *Splitter1 = nullptr;
    framework::TPanel *Panel3 = nullptr;
    framework::TShellTreeView *ShellTreeView1 = nullptr;
    framework::TPanel *Panel5 = nullptr;
    framework::TImage *Image2 = nullptr;
    framework::TLabel *Label4 = nullptr;
    framework::TLabel *Label5 = nullptr;

    // Handlers bound by the layout.
    void FormCreate(TObject *Sender);                 // catalogue/FormCreate.cpp
    void ListBox1Click(TObject *Sender);              // catalogue/ListBox1Click.cpp
    void Edit1Change(TObject *Sender);                // browse/Edit1Change.cpp
    void Panel1Resize(TObject *Sender);               // app/Panel1Resize.cpp
    void Label3Click(TObject *Sender);                // launch/Label3Click.cpp
    void ShellListView1Change(TObject *Sender, framework::TListItem *Item,
                              framework::TItemChange Change); // browse/ShellListView1Change.cpp

    // What the last resolution left (read by tests).
    const std::string &folderPath() const { return FFolderPath; }

private:
    void loadLayout(); // app/Unit1Layout.cpp

    void RunCommandLine(std::string CommandLine, std::uint16_t ShowCommand, bool Wait,
                        std::string &ErrorText);     // launch/RunCommandLine.cpp
    winapi::HRESULT ResolveFolderPath(std::int32_t CSIDL); // catalogue/ResolveFolderPath.cpp

    std::string FFolderPath;
    shell::IdListPtr FFolderIDList;
    // Counts the selection handler's runs: a run that waited while a newer one ran gives way.
    std::uint64_t FChoice = 0;
};
