// A drop-down list that offers only its items, heard with its item: assistive
// technology reads the shown item as the list's text and value, and hears a
// new item as it becomes current, as an open list would tell it.
#pragma once

#include <QComboBox>

namespace qtui {

class ChoiceBox final : public QComboBox {
    Q_OBJECT

  public:
    explicit ChoiceBox(QWidget* parent = nullptr);

  private:
    void tellCurrentItem(int index);
};

}  // namespace qtui
