#pragma once
// Where Qt has no announcement event (before 6.8), the program's announcements are made through
// a widget of its own in the form's window (Announcement.cpp). This gives that widget's
// accessible object, a notification that says the text; none for any other widget.

class QAccessibleInterface;
class QWidget;

QAccessibleInterface* AnnouncerAccessibleOf(QWidget* widget);
