// The small modal dialogs: what each shows and what each answer gives.

#include <gtest/gtest.h>

#include "lib/widgets/QtPrinters.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

#include "lib/widgets/ModalDriver.h"
#include "lib/widgets/dialogs/PelDialogs.h"

using pelworth::lib::widgets::dialogs::PelDialogs;
using pelworth::tests::whenModal;

// Each case answers the same prompt in another way. Accepting gives the text in the box at that
// moment, even an empty one, while cancelling and closing give no value.
TEST(PelDialogsTest, InputLineGivesTheEnteredTextOrNone) {
    struct Case {
        const char* name;
        std::function<void(QInputDialog*)> answer;
        // The optional keeps an accepted empty line apart from a cancelled dialog: a held "" is
        // not equal to nullopt.
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"initial text accepted", [](QInputDialog* d) { d->accept(); }, QString("e2e4")},
        {"new text",
         [](QInputDialog* d) {
             d->setTextValue("Nf3");
             d->accept();
         },
         QString("Nf3")},
        {"emptied and accepted",
         [](QInputDialog* d) {
             d->setTextValue("");
             d->accept();
         },
         QString("")},
        {"cancelled", [](QInputDialog* d) { d->reject(); }, std::nullopt},
        {"closed", [](QInputDialog* d) { d->close(); }, std::nullopt},
    };
    QWidget parent;
    for (const Case& c : cases) {
        // Fresh in every case and filled only by the answering lambda, so if the lambda did not
        // run, the checks below would fail instead of passing on values from the previous case.
        QString label;
        QString shown;
        QWidget* owner = nullptr;
        // Has to be set up before the dialog opens, because showInputLine does not return until
        // the dialog is answered. The captured references stay valid, as these locals outlive that
        // call.
        whenModal([&](QWidget* d) {
            auto* input = qobject_cast<QInputDialog*>(d);
            // ASSERT_NE returns from the lambda only, not from the test, and so needs a lambda
            // that returns void.
            ASSERT_NE(input, nullptr);
            label = input->labelText();
            // Read before the answer is given, since an answer may replace the text: "Nf3" must
            // not hide that the box opened with "e2e4".
            shown = input->textValue();
            owner = input->parentWidget();
            c.answer(input);
        });
        const std::optional<QString> result = PelDialogs::showInputLine(&parent, "Your move:", "e2e4");
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(label, "Your move:") << c.name;
        EXPECT_EQ(shown, "e2e4") << c.name;
        EXPECT_EQ(owner, &parent) << c.name;
    }
}

TEST(PelDialogsTest, MessageIsAnInformationWithOneOkButton) {
    QWidget parent;
    // Zero buttons and NoIcon are values the checks reject, so they cannot pass unless the box was
    // really inspected.
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    whenModal([&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        buttons = static_cast<int>(box->buttons().size());
        icon = box->icon();
        text = box->text();
        // The click ends the dialog; until then showMessage does not return.
        box->button(QMessageBox::Ok)->click();
    });
    PelDialogs::showMessage(&parent, "1-0 {White mates}");
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(text, "1-0 {White mates}");
}

// Everything but a click on Yes has to count as a no, including closing the box without choosing a
// button.
TEST(PelDialogsTest, YesNoIsTrueOnlyForYes) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool expected;
    };
    const Case cases[] = {
        {"Yes", [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, false},
        {"closed", [](QMessageBox* b) { b->close(); }, false},
        {"rejected", [](QMessageBox* b) { b->reject(); }, false},
    };
    for (const Case& c : cases) {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenModal([&](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            icon = box->icon();
            // Comes last in the lambda because the answer closes the box whose title and icon are
            // read above.
            c.answer(box);
        });
        // A null parent is allowed here, while the other dialogs are tested with a real one.
        EXPECT_EQ(PelDialogs::showYesNoDialog(nullptr, "Take back", "Take the move back?"), c.expected)
            << c.name;
        EXPECT_EQ(title, "Take back") << c.name;
        EXPECT_EQ(icon, QMessageBox::Question) << c.name;
    }
}
