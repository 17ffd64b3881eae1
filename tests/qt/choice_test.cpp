#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include "form_fixture.h"

namespace {

// The behaviour hears a pick, which Qt reports as the item activated; a
// selection the program makes is reported otherwise and must stay unheard.
TEST_F(FormTest, ASelectionByTheProgramIsNoPick) {
    form.PageControl1->setCurrentWidget(form.TabSheet2);
    form.ComboBox2->setEnabled(true);
    form.ComboBox2->setCurrentIndex(3);
    EXPECT_FALSE(form.Update1->isEnabled());
    for (int i = 0; i < form.ListView2->topLevelItemCount(); ++i)
        EXPECT_EQ(form.ListView2->topLevelItem(i)->text(0), QString()) << i;
}

}  // namespace
