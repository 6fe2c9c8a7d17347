#pragma once
// A form's window: a frame named by the form's caption, holding the form's windowed controls in
// stacking order (FormChildren.h).

#include <QAccessibleWidget>

#include <memory>

class FormChildren;
class TControl;
class TForm;

class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // The form or the group of it that holds the control.
    QAccessibleInterface* ParentOf(const TControl* control) const;
    QAccessibleInterface* focusChild() const override;
    QAccessible::State state() const override;

private:
    TForm* Form() const;
    // Made when assistive technology first asks for the children.
    FormChildren* List() const;

    mutable std::shared_ptr<FormChildren> list_;
};
