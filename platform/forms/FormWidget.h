#pragma once
// The Qt peer of a form: a top-level widget that draws the form's surface and hands every
// mouse and key event, and the request to close, to the form. It decides nothing itself.

#include <QWidget>

class TForm;

class TFormWidget final : public QWidget {
public:
    explicit TFormWidget(TForm& form);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TForm& form_;
    bool placed_ = false;
};
