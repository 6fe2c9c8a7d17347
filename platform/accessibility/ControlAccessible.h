#pragma once
// The accessible object of a windowed control's peer: in its form's list of children from when
// assistive technology first sees it until the peer goes.

#include <QAccessibleWidget>

#include <memory>

class FormChildren;
class TControl;

class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(QWidget* widget, QAccessible::Role role);
    // Qt's cache deletes an accessible object as its object is destroyed: the peer is going.
    ~ControlAccessible() override;
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    const TControl* Control() const { return control_; }
    // The form or the group of it that holds the control, wherever the peer's widget hangs.
    QAccessibleInterface* parent() const override;
    void JoinList(const std::shared_ptr<FormChildren>& list) { list_ = list; }

private:
    const TControl* control_;
    std::weak_ptr<FormChildren> list_;
};
