// The theme component's placement: on a window only, one per window.
#include "framework/dataui/formbase.h"
#include "framework/dataui/winxp.h"

#include <QMainWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

TEST(WinXP, OnePerWindowAndOnlyOnAWindow)
{
    // Each case builds a fresh form, lets place put any earlier component in it, then tries one
    // TWinXP on the parent that owner returns.
    struct Case {
        const char* name;
        std::function<void(QWidget* form)> place;   // before the one under test
        std::function<QWidget*(QWidget* form)> owner;
        const char* error;                          // nullptr: made
    };
    const Case cases[] = {
        {"a form", [](QWidget*) {}, [](QWidget* f) { return f; }, nullptr},
        {"a second on the same form", [](QWidget* f) { new TWinXP(f); }, [](QWidget* f) { return f; },
         "Only one instance of TWinXP allowed on form"},
        {"a child widget of the form", [](QWidget*) {}, [](QWidget* f) { return new QWidget(f); },
         "Control parent must be a form!"},
        {"a form whose child widget holds one",
         [](QWidget* f) {
             // The child becomes a window of its own, and its component does not count against the
             // form.
             auto* child = new QWidget(f);
             child->setWindowFlag(Qt::Window);
             new TWinXP(child);
         },
         [](QWidget* f) { return f; }, nullptr},
        {"no owner", [](QWidget*) {}, [](QWidget*) { return nullptr; }, "Control parent must be a form!"},
    };
    for (const Case& c : cases) {
        TFormBase form;
        c.place(&form);
        // This is counted before the attempt so a refusal can be shown to add no component.
        const int before = form.findChildren<TWinXP*>().size();
        QWidget* owner = c.owner(&form);
        try {
            auto* made = new TWinXP(owner);
            EXPECT_EQ(c.error, nullptr) << c.name;
            EXPECT_EQ(made->parent(), owner) << c.name;
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.error, nullptr) << c.name << ": " << e.what();
            EXPECT_STREQ(e.what(), c.error) << c.name;
            EXPECT_EQ(form.findChildren<TWinXP*>().size(), before) << c.name;
        }
    }

    // The main window counts as a form.
    QMainWindow main;
    // A QMainWindow takes one, and a second one on it throws.
    EXPECT_NO_THROW(new TWinXP(&main));
    EXPECT_THROW(new TWinXP(&main), std::runtime_error);
}
