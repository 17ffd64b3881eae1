#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "rows/edited_rows.h"
#include "session_fixture.h"

namespace {

using testsupport::CharacterFileBuilder;
using testsupport::readFileBytes;

class SaveRefusal : public SessionTest {
  protected:
    // Typed while "Strength" is current, so its bound keeps the text; then the
    // arrow keys make `row` current, whose bound does not touch the text, and
    // "Set" stores it there.
    void carryFromStrength(int row, const QString& typed) {
        form.PageControl2->setCurrentWidget(form.TabSheet4);
        clickRow(form.ListView1, rows::kStrengthRow);
        type(form.SpinEdit1, typed);
        QTest::keyClick(form.SpinEdit1->lineEdit(), Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(form.ListView1->hasFocus());
        const int from = rows::kStrengthRow;
        const Qt::Key arrow = row > from ? Qt::Key_Down : Qt::Key_Up;
        for (int i = 0; i < std::abs(row - from); ++i) QTest::keyClick(form.ListView1, arrow);
        ASSERT_EQ(FormAccess::currentAttributeRow(form), form.ListView1->topLevelItem(row));
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        ASSERT_EQ(attribute(row), typed);
    }

    // Pasted text is not filtered, and text the field cannot read as a whole
    // number is not brought into range.
    void pasteAndSet(int row, const QString& text) {
        form.PageControl2->setCurrentWidget(form.TabSheet4);
        clickRow(form.ListView1, row);
        QApplication::clipboard()->setText(text);
        form.SpinEdit1->lineEdit()->selectAll();
        QTest::keyClick(form.SpinEdit1->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        ASSERT_EQ(attribute(row), text);
    }

    // No key gets a skill past 255 (three characters, brought into range on
    // leaving the field), so the program puts the text in.
    void setSkillText(int row, const QString& text) {
        form.PageControl2->setCurrentWidget(form.TabSheet5);
        clickRow(form.ListView2, row);
        form.SpinEdit2->setText(text);
        QTest::mouseClick(form.Button4, Qt::LeftButton);
        ASSERT_EQ(skill(row), text);
    }
};

TEST_F(SaveRefusal, SetWithAnEmptyFieldLeavesARowWithoutValueUntilSetAgain) {
    const CharacterFileBuilder file = CharacterFileBuilder().gold(7777);
    const std::string path = write(file);
    open(path);
    setAttribute(rows::kGoldRow, "");
    EXPECT_EQ(attribute(rows::kGoldRow), std::nullopt);
    EXPECT_TRUE(form.Update1->isEnabled());
    EXPECT_EQ(shown, QStringList());

    const QString listError = QStringLiteral("Der Index der Liste überschreitet das Maximum (0)");
    clickRow(form.ListView1, rows::kGoldRow);
    EXPECT_EQ(shown, QStringList({listError}));
    save();
    EXPECT_EQ(shown, QStringList({listError, listError}));
    EXPECT_EQ(readFileBytes(path), file.bytes());
    EXPECT_TRUE(form.Update1->isEnabled());

    // The failed click left the field as it was, so the player can type again.
    ASSERT_TRUE(form.SpinEdit1->isEnabled());
    type(form.SpinEdit1, "500");
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    save();
    EXPECT_EQ(readFileBytes(path), CharacterFileBuilder(file).gold(500).bytes());
    EXPECT_FALSE(form.Update1->isEnabled());
    EXPECT_EQ(shown.size(), 2);
}

struct RefusalCase {
    const char* what;
    std::function<void()> edit;
    const char* message;
};

// The rows are checked in the order the save writes them; the first bad one speaks.
TEST_F(SaveRefusal, ARowThatIsNoNumberOrDoesNotFitStopsTheSaveBeforeTheFile) {
    const std::vector<RefusalCase> cases = {
        {"typed text that is no number", [&] { setAttribute(rows::kGoldRow, "12-3"); },
         "'12-3' ist kein gültiger Integerwert."},
        {"skill text that is no number", [&] { setSkill(4, "1-1"); },
         "'1-1' ist kein gültiger Integerwert."},
        {"Life past 16 bits", [&] { carryFromStrength(rows::kLifeRow, "70000"); },
         "Life: 70000 is out of range (0 to 65535)"},
        {"Level set past its header byte", [&] { carryFromStrength(rows::kLevelRow, "65536"); },
         "Level: 65536 is out of range (0 to 255)"},
        {"Level pasted as hex past its byte", [&] { pasteAndSet(rows::kLevelRow, "$12C"); },
         "Level: 300 is out of range (0 to 255)"},
        {"Level pasted after a space past its byte", [&] { pasteAndSet(rows::kLevelRow, " 300"); },
         "Level: 300 is out of range (0 to 255)"},
        {"skill past a byte", [&] { setSkillText(2, "256"); },
         "Skill 3 (Inner Sight): 256 is out of range (0 to 255)"},
        {"Life is checked before Gold",
         [&] {
             setAttribute(rows::kGoldRow, "1-");
             carryFromStrength(rows::kLifeRow, "70000");
         },
         "Life: 70000 is out of range (0 to 65535)"},
        {"Strength is checked before the skills",
         [&] {
             setSkillText(2, "256");
             setAttribute(rows::kStrengthRow, "--");
         },
         "'--' ist kein gültiger Integerwert."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        const CharacterFileBuilder file;
        const std::string path = write(file);
        open(path);
        c.edit();
        ASSERT_EQ(shown, QStringList());
        ASSERT_TRUE(form.Update1->isEnabled());
        save();
        EXPECT_EQ(shown, QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(readFileBytes(path), file.bytes());
        EXPECT_TRUE(form.Update1->isEnabled());
    }
}

}  // namespace
