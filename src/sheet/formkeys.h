// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>

class QWidget;
class StringGrid;

// The handlers the form's keys, presses and wheel steps run, under their
// designer names: what FormInput needs of the form, and no more.
class FormKeys {
public:
    virtual ~FormKeys() = default;

    virtual void FormKeyDown(int key) = 0;
    virtual void StringGrid1KeyDown(int key) = 0;
    // The typed character reaches the cell only when this returns true.
    virtual bool StringGrid1KeyPress(QChar key) = 0;
    virtual void StringGrid1KeyUp(int key) = 0;
    // The same for the address and the contact fields.
    virtual bool Edit3KeyPress(QChar key) = 0;
    virtual bool Edit4KeyPress(QChar key) = 0;
    // A press into the station's name or number opens the picker.
    virtual void Edit1MouseDown() = 0;
    virtual void Edit2MouseDown() = 0;
    // A wheel step that no control with the focus takes scrolls the form.
    virtual void FormMouseWheelDown() = 0;
    virtual void FormMouseWheelUp() = 0;

protected:
    FormKeys() = default;
    FormKeys(const FormKeys &) = default;
    FormKeys &operator=(const FormKeys &) = default;
};

// The controls whose keys and wheel steps have rules of their own.
struct FormKeyControls {
    QWidget *window = nullptr;
    StringGrid *grid = nullptr;
    QWidget *stationName = nullptr;   // Edit1
    QWidget *stationNumber = nullptr; // Edit2
    QWidget *address = nullptr;       // Edit3
    QWidget *contact = nullptr;       // Edit4
    QWidget *stationList = nullptr;   // ListBox1
};
