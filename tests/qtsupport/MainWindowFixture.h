// A shown main window whose error boxes are recorded instead of shown, and the user's pick of
// a selector entry.
#pragma once

#include "FrameworkTestSupport.h"
#include "app/Unit1.h"
#include "framework/TApplication.h"
#include "framework/TComboBox.h"
#include "framework/qt/ControlWidgets.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recorder.emplace();
        form = std::make_unique<TForm1>();
        form->doCreate();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }
    void TearDown() override
    {
        form.reset();
        recorder.reset();
    }

    QWidget *window() const { return framework::qt::widgetOf(form.get()); }

    // What a pick of the entry in the dropped-down list does.
    void choose(const char *name)
    {
        const int index = form->ComboBox1->indexOf(name);
        ASSERT_GE(index, 0) << name;
        form->ComboBox1->setItemIndex(index);
        framework::fire(form->ComboBox1->OnChange, form->ComboBox1);
    }

    // The error boxes shown so far, their texts.
    std::vector<std::string> errors() const { return recorder->texts(); }

    std::optional<frameworktest::ErrorBoxRecorder> recorder;
    std::unique_ptr<TForm1> form;
};
