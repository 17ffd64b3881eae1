/*
 * Drops files and other data onto the window's controls through dropOn and checks what gets
 * opened. The FileDrop fixture turns paths into local-file URLs, brings a target's page to the
 * front, and checks that the target is what the window finds under the drop point. It then polls
 * for the name field, because the open after a drop completes only as events are processed. Files
 * dropped anywhere open and switch to TabSheet2. A folder is refused with the same message as an
 * open. Non-local, remote or move-only offers are not even entered. Text dropped on a numeric
 * field is cut to its length.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <functional>
#include <string>
#include <vector>

#include "drop_fixture.h"
#include "session_fixture.h"

namespace {

using testsupport::CharacterFileBuilder;

class FileDrop : public SessionTest {
  protected:
    static void setFiles(QMimeData& data, const std::vector<std::string>& paths) {
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
        setUrls(data, urls);
    }

    // subPage is optional; without one the inner page control is left as it is.
    void showPages(QWidget* page, QWidget* subPage = nullptr) {
        form.PageControl1->setCurrentWidget(page);
        if (subPage)
            form.PageControl2->setCurrentWidget(subPage);
    }

    // Holds that `target` is what the window finds under the drop's point.
    void expectUnderPointer(QWidget* target) {
        // childAt may return a descendant of the target, such as a list's viewport child, so an
        // ancestor match also counts.
        QWidget* found = form.childAt(target->mapTo(&form, target->rect().center()));
        EXPECT_TRUE(found == target || target->isAncestorOf(found))
            << (found ? found->metaObject()->className() : "nothing");
    }

    // On timeout the failure prints every message recorded in shown.
    void waitForName(const QString& name) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.Edit2->text() == name; }))
            << shown.join('\n').toStdString();
    }
};

struct DropPlace {
    const char* what;
    QWidget* target;
    QWidget* page;
    QWidget* subPage;
};

TEST_F(FileDrop, AFileDroppedAnywhereOnTheWindowOpensAndShowsTheSettingsPage) {
    open(write(CharacterFileBuilder().name("Before").skill(0, 7), "before.chr"));
    clickRow(form.ListView2, 0);  // SpinEdit2 now takes text, and keeps it across opens
    ASSERT_TRUE(form.SpinEdit2->isEnabled());
    ASSERT_EQ(form.SpinEdit2->text(), "7");

    const std::vector<DropPlace> places = {
        {"the picture on General", form.Image1, form.TabSheet1, nullptr},
        {"the read-only name", form.Edit2, form.TabSheet2, nullptr},
        {"the disabled attribute field", form.SpinEdit1, form.TabSheet2, form.TabSheet4},
        {"the attribute list", form.ListView1->viewport(), form.TabSheet2, form.TabSheet4},
        {"the skill field, which takes text", form.SpinEdit2, form.TabSheet2, form.TabSheet5},
        {"the Info list", form.ListBox1->viewport(), form.TabSheet3, nullptr},
        {"the Close button", form.Button2, form.TabSheet1, nullptr},
    };
    int n = 0;
    for (const DropPlace& place : places) {
        SCOPED_TRACE(place.what);
        // Numbering gives each drop its own name, "Dropped 1", "Dropped 2" and so on, so a stale
        // name cannot pass waitForName.
        const QString name = QStringLiteral("Dropped %1").arg(++n);
        // A name with a space and a letter beyond ASCII travels URL-encoded.
        const std::string path = write(CharacterFileBuilder().name(name.toStdString()),
                                       "dropped " + std::to_string(n) + " \xc3\xa9.chr");
        showPages(place.page, place.subPage);
        QWidget* target = place.target;
        expectUnderPointer(target);
        QMimeData data;
        setFiles(data, {path});

        // The drop must be entered, accepted as a copy, open the file, switch to the settings page
        // and leave the skill field's "7".
        const DropOutcome outcome = dropOn(target, data);
        EXPECT_TRUE(outcome.entered);
        EXPECT_TRUE(outcome.dropped);
        EXPECT_EQ(outcome.action, Qt::CopyAction);
        waitForName(name);
        EXPECT_EQ(FormAccess::currentFileName(form), QString::fromStdString(path));
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        EXPECT_EQ(form.SpinEdit2->text(), "7");
    }
}

TEST_F(FileDrop, AFolderIsRefusedAsTheOpenRefusesIt) {
    showPages(form.TabSheet1);
    QMimeData data;
    // The temporary directory itself, a folder rather than a file.
    setFiles(data, {dir.path().string()});
    EXPECT_TRUE(dropOn(form.Image1, data).dropped);
    // The refusal message arrives only after event processing, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Dateizugriff verweigert.")}));
    EXPECT_TRUE(FormAccess::currentFileName(form).isEmpty());
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
}

TEST_F(FileDrop, WhatIsNotALocalFileIsNotTakenAsADrop) {
    const std::string path = write(CharacterFileBuilder().name("Local"), "local.chr");
    const QString local = QUrl::fromLocalFile(QString::fromStdString(path)).toString();
    struct Offer {
        const char* what;
        std::function<void(QMimeData&)> fill;
        // Offers allow copy and move unless a case narrows this; the move-only case must be
        // refused.
        Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        bool text = false;  // the numeric field takes text: the last test
    };
    const std::vector<Offer> offers = {
        {"a web address", [](QMimeData& d) { setUrlTexts(d, {"https://example.org/hero.chr"}); }},
        {"a file on another machine",
         [](QMimeData& d) { setUrlTexts(d, {"file://server/share/hero.chr"}); }},
        {"a web address before a local file",
         [&](QMimeData& d) {
             setUrlTexts(d, {"https://example.org/hero.chr", local});
         }},
        {"a path as plain text", [&](QMimeData& d) { d.setText(QString::fromStdString(path)); },
         Qt::CopyAction | Qt::MoveAction, true},
        {"a local file offered only to be moved", [&](QMimeData& d) { setUrlTexts(d, {local}); },
         Qt::MoveAction},
    };
    open(write(CharacterFileBuilder().name("Open").skill(0, 7), "open.chr"));
    clickRow(form.ListView2, 0);
    for (const Offer& offer : offers) {
        // Each offer goes to a label, the read-only name field and the skill field, so no kind of
        // control takes it.
        for (QWidget* target : std::vector<QWidget*>{form.Label5, form.Edit2, form.SpinEdit2}) {
            // Plain text is skipped on the skill field, which accepts text drops as checked by the
            // last test.
            if (offer.text && target == form.SpinEdit2)
                continue;
            SCOPED_TRACE(std::string(offer.what) + " on " + target->objectName().toStdString());
            showPages(form.TabSheet2, form.TabSheet5);
            QMimeData data;
            offer.fill(data);
            const DropOutcome outcome = dropOn(target, data, offer.offered);
            EXPECT_FALSE(outcome.entered);
            EXPECT_FALSE(outcome.dropped);
            // Lets any queued open run, so a drop that was wrongly taken would show in the checks
            // below.
            QCoreApplication::processEvents();
            EXPECT_EQ(form.Edit2->text(), "Open");
            EXPECT_EQ(form.SpinEdit2->text(), "7");
            EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        }
    }
}

TEST_F(FileDrop, TextDroppedOnANumericFieldGoesInUpToItsLength) {
    open(write(CharacterFileBuilder().skill(0, 7)));
    showPages(form.TabSheet2, form.TabSheet5);
    clickRow(form.ListView2, 0);
    // Emptied first so the whole field comes from the drop.
    type(form.SpinEdit2, QString());
    ASSERT_TRUE(form.SpinEdit2->text().isEmpty());
    QMimeData data;
    data.setText(QStringLiteral("12345"));
    const DropOutcome outcome = dropOn(form.SpinEdit2, data);
    EXPECT_TRUE(outcome.dropped);
    // Of "12345" only the first three characters go in, the field's length.
    EXPECT_EQ(form.SpinEdit2->text(), "123");
    // Dropped text enables Set as typed text does.
    EXPECT_TRUE(form.Button4->isEnabled());
}

}  // namespace
