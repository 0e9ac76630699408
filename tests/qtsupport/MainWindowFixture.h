// A shown main window whose error boxes are recorded instead of shown, and the user's pick of
// a selector entry.
#pragma once

#include "app/Unit1.h"
#include "framework/TApplication.h"
#include "framework/TComboBox.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app()->setErrorBoxPresenter([this](const QString &, const QString &text) { errors.push_back(text); });
        form = std::make_unique<TForm1>();
        form->doCreate();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        app()->setErrorBoxPresenter({});
    }

    static framework::TApplication *app() { return framework::TApplication::instance(); }

    // What a pick of the entry in the dropped-down list does.
    void choose(const char *name)
    {
        const int index = form->ComboBox1->findText(QString::fromLatin1(name));
        ASSERT_GE(index, 0) << name;
        form->ComboBox1->setItemIndex(index);
        framework::fire(form->ComboBox1->OnChange, form->ComboBox1);
    }

    std::unique_ptr<TForm1> form;
    QStringList errors;
};
