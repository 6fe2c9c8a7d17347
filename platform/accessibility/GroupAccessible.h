#pragma once
// A group of a form's controls, beneath the window: a filler without name or state of its own
// (FormChildren.h says when a window's controls stand in groups).

#include <QAccessibleInterface>

#include <memory>

class FormChildren;

class GroupAccessible final : public QAccessibleInterface {
public:
    GroupAccessible(const std::weak_ptr<FormChildren>& list, int group) : list_(list), group_(group) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Client; }
    QAccessible::State state() const override;

    int Group() const { return group_; }
    bool In(const FormChildren* list) const { return List() == list; }

private:
    FormChildren* List() const { return list_.lock().get(); }

    std::weak_ptr<FormChildren> list_;
    int group_;
};
