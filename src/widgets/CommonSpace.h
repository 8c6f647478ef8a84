#pragma once
// Empty boxes of a design length, for rows and columns.
class QWidget;

class CommonSpace {
public:
    // Width-scaled empty box.
    static QWidget* ofWidth(double length, QWidget* parent = nullptr);
    // Height-scaled empty box.
    static QWidget* ofHeight(double length, QWidget* parent = nullptr);
};
